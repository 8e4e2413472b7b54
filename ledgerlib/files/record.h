// The typed records of the data files as one family. Each record struct is
// bound to its file's layout by a table of members and field names, and one
// codec takes every record apart and builds it from that table:
//
//   codec = RecordCodec<ChartRecord>(chartLayout(), {
//       bind<&ChartRecord::account>("account"),
//       bind<&ChartRecord::amount>("amount"),   // amount1 ... amount5
//       ...});
//
// A member's type says how its field is read and written: std::string the
// bytes as stored (full width) and padded on writing; int the number a
// digits field holds (int or long), written with leading zeros; std::int16_t, double and
// float the field's binary encoding; char the first character; bool a flag
// ("Y"/"y" true, written "Y" or "N", or the texts given to flag<>); an
// std::array the numbered fields name1 to nameN. Writing throws FieldError
// when a value does not fit its field.
//
// decode<T> and encode take any typed record apart and build it; the file
// family headers (chart.h, journal.h, ...) declare the codec of each of
// their records, so generic code such as the record cursor reads any of
// them by type.
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/numbers.h"

namespace gl::files {

namespace codec {

template <typename M>
struct MemberTraits;
template <typename C, typename V>
struct MemberTraits<V C::*> {
  using Class = C;
  using Value = V;
};

template <typename V>
struct IsArray : std::false_type {};
template <typename E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr std::size_t size = N;
};

struct FlagTexts {
  std::string_view yes = "Y", no = "N";
};

// Whether a stored flag begins with the `yes` text, in either case.
inline bool flagSet(std::string_view stored, std::string_view yes) {
  if (stored.size() < yes.size()) return false;
  for (std::size_t i = 0; i < yes.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(stored[i])) !=
        std::toupper(static_cast<unsigned char>(yes[i])))
      return false;
  return true;
}

template <typename V>
V readValue(const Field& f, std::string_view record, const FlagTexts& flag) {
  if constexpr (std::is_same_v<V, std::string>) {
    return getText(f, record);
  } else if constexpr (std::is_same_v<V, bool>) {
    return flagSet(f.in(record), flag.yes);
  } else if constexpr (std::is_same_v<V, char>) {
    return getText(f, record)[0];
  } else if constexpr (std::is_same_v<V, std::int16_t>) {
    return getInt16(f, record);
  } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, long>) {
    return static_cast<V>(numericValue(f.in(record)));
  } else {
    static_assert(std::is_floating_point_v<V>, "no field conversion for this member type");
    return static_cast<V>(getReal(f, record));
  }
}

// Reads the field into `out`: a text in place, in the string's own storage
// (no new string for each record a walk decodes into the same member).
template <typename V>
void readInto(const Field& f, std::string_view record, const FlagTexts& flag, V& out) {
  if constexpr (std::is_same_v<V, std::string>) {
    out.assign(f.in(record));
    out.resize(static_cast<std::size_t>(f.width), ' ');
  } else {
    out = readValue<V>(f, record, flag);
  }
}

template <typename V>
void writeValue(const Field& f, std::string& record, const V& value, const FlagTexts& flag) {
  if constexpr (std::is_same_v<V, std::string>) {
    putText(f, record, value);
  } else if constexpr (std::is_same_v<V, bool>) {
    putText(f, record, value ? flag.yes : flag.no);
  } else if constexpr (std::is_same_v<V, char>) {
    putText(f, record, std::string(1, value));
  } else if constexpr (std::is_same_v<V, std::int16_t>) {
    putInt16(f, record, value);
  } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, long>) {
    putText(f, record, numberText(f, value));
  } else {
    static_assert(std::is_floating_point_v<V>, "no field conversion for this member type");
    putReal(f, record, static_cast<double>(value));
  }
}

}  // namespace codec

// One member of a typed record bound to its field (or, for an array, to the
// numbered fields of a name).
template <typename T>
struct Binding {
  std::string_view field;
  std::size_t fieldCount = 1;  // 1, or an array's length
  codec::FlagTexts flag;
  void (*read)(const std::vector<const Field*>&, std::string_view, T&, const codec::FlagTexts&);
  void (*write)(const std::vector<const Field*>&, std::string&, const T&, const codec::FlagTexts&);
};

template <auto Member>
auto bind(std::string_view field) {
  using Traits = codec::MemberTraits<decltype(Member)>;
  using T = typename Traits::Class;
  using V = typename Traits::Value;
  Binding<T> b;
  b.field = field;
  if constexpr (codec::IsArray<V>::value) {
    using E = typename codec::IsArray<V>::Element;
    b.fieldCount = codec::IsArray<V>::size;
    b.read = [](const std::vector<const Field*>& fields, std::string_view record, T& out,
                const codec::FlagTexts& flag) {
      for (std::size_t i = 0; i < fields.size(); ++i)
        codec::readInto<E>(*fields[i], record, flag, (out.*Member)[i]);
    };
    b.write = [](const std::vector<const Field*>& fields, std::string& record, const T& in,
                 const codec::FlagTexts& flag) {
      for (std::size_t i = 0; i < fields.size(); ++i)
        codec::writeValue<E>(*fields[i], record, (in.*Member)[i], flag);
    };
  } else {
    b.read = [](const std::vector<const Field*>& fields, std::string_view record, T& out,
                const codec::FlagTexts& flag) {
      codec::readInto<V>(*fields[0], record, flag, out.*Member);
    };
    b.write = [](const std::vector<const Field*>& fields, std::string& record, const T& in,
                 const codec::FlagTexts& flag) {
      codec::writeValue<V>(*fields[0], record, in.*Member, flag);
    };
  }
  return b;
}

// A bool member stored as one of two texts (true when the field begins with
// `yes`, in either case).
template <auto Member>
auto flag(std::string_view field, std::string_view yes, std::string_view no) {
  auto b = bind<Member>(field);
  b.flag = {yes, no};
  return b;
}

template <typename T>
class RecordCodec {
 public:
  // Binds the members to the layout's fields; throws std::out_of_range when
  // a field is missing (a fault of the table, found at first use).
  RecordCodec(const Layout& layout, std::initializer_list<Binding<T>> bindings) : layout_(layout) {
    for (const Binding<T>& b : bindings) {
      Bound bound{b, {}};
      if (b.fieldCount == 1 && layout.findField(b.field)) {
        bound.fields.push_back(&layout.field(b.field));
      } else {
        for (std::size_t i = 1; i <= b.fieldCount; ++i)
          bound.fields.push_back(&layout.field(std::string(b.field) + std::to_string(i)));
      }
      bound_.push_back(std::move(bound));
    }
  }

  const Layout& layout() const { return layout_; }

  T decode(std::string_view record) const {
    T out;
    decodeInto(record, out);
    return out;
  }
  // Sets every bound member of `out` from the record, reusing the members'
  // storage; the others are left as they are. Decoding each record of a walk
  // into one object that only this ever writes gives what decode() gives.
  void decodeInto(std::string_view record, T& out) const {
    for (const Bound& b : bound_) b.binding.read(b.fields, record, out, b.binding.flag);
  }
  // A new record: the layout's empty record with every bound member, the
  // constants and the copies written.
  std::string encode(const T& value) const {
    std::string record = layout_.emptyRecord();
    encodeInto(record, value);
    return record;
  }
  // Writes the bound members into an existing record, keeping its other
  // bytes.
  void encodeInto(std::string& record, const T& value) const {
    for (const Bound& b : bound_) b.binding.write(b.fields, record, value, b.binding.flag);
    fillDerived(layout_, record);
  }

 private:
  struct Bound {
    Binding<T> binding;
    std::vector<const Field*> fields;
  };
  const Layout& layout_;
  std::vector<Bound> bound_;
};

// The codec of a record type; each file family defines it for its records.
template <typename T>
const RecordCodec<T>& codecOf();

template <typename T>
T decode(std::string_view record) {
  return codecOf<T>().decode(record);
}

template <typename T>
std::string encode(const T& value) {
  return codecOf<T>().encode(value);
}

}  // namespace gl::files
