/*
 * Exercises RecordCodec on a made-up 57-byte record whose layout and binding table sit together in
 * the file. The tests encode a Sample, compare the raw bytes, then decode them back, so both
 * directions are checked against fixed positions and against one another. Further tests cover
 * reuse of one object, stored forms that encode would not write itself, values too big for their
 * fields, and binding tables that do not match the layout. Layout positions count from 1, while
 * the substr and replace offsets count from 0.
 */
#include "ledgerlib/files/record.h"

#include <gtest/gtest.h>

#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

// A record of every kind of member the codec converts.
struct Sample {
  std::string code;
  int count = 0;
  std::int16_t small = 0;
  double amount = 0;
  float share = 0;
  char mark = ' ';
  bool yes = false;
  bool deposit = false;
  // Bound to figure1 to figure3, which the layout stores in 8, 4 and 8 bytes: the width follows
  // the field, not the member.
  std::array<double, 3> figure{};
};

const Layout& sampleLayout() {
  static const Layout layout = [] {
    using namespace table;
    Layout l;
    l.name = "SAMPLE";
    // The fields must add up to this length: "other" starts at 52 and takes 6 bytes, ending at 57.
    l.recordLength = 57;
    l.fields = {text("code", 1, 4),       number("count", 5, 3),   int16("small", 8),
                mbf("amount", 10),        ieeeSingle("share", 18), text("mark", 22, 1),
                text("yes", 23, 1),       text("kind", 24, 8),     mbf("figure1", 32),
                mbfSingle("figure2", 40), mbf("figure3", 44),      bytes("other", 52, 6)};
    return l;
  }();
  return layout;
}

// The codec keeps a reference to the layout and pointers to its fields, so the layout must outlive
// it; the static in sampleLayout() ensures that.
const RecordCodec<Sample>& sampleCodec() {
  static const RecordCodec<Sample> codec(
      sampleLayout(),
      {bind<&Sample::code>("code"), bind<&Sample::count>("count"), bind<&Sample::small>("small"),
       bind<&Sample::amount>("amount"), bind<&Sample::share>("share"), bind<&Sample::mark>("mark"),
       bind<&Sample::yes>("yes"), flag<&Sample::deposit>("kind", "DEPOSIT ", "WITHDRAW"),
       bind<&Sample::figure>("figure")});
  return codec;
}

// The fractions are sums of powers of two, so they survive the 4-byte fields exactly and figure
// can be compared with ==.
Sample sample() {
  return {"AB", 42, -2, 1234.5, 0.75f, 'Q', true, false, {1.5, -2.25, 3}};
}

TEST(RecordCodec, EachMemberKindAtItsField) {
  const std::string r = sampleCodec().encode(sample());
  ASSERT_EQ(r.size(), 57u);
  EXPECT_EQ(r.substr(0, 4), "AB  ") << "texts padded with blanks";
  EXPECT_EQ(r.substr(4, 3), "042") << "numbers with leading zeros";
  // -2 is 0xFFFE in 16 bits, hence fe before ff.
  EXPECT_EQ(r.substr(7, 2), std::string("\xfe\xff", 2)) << "16-bit integers low byte first";
  EXPECT_EQ(r.substr(21, 1), "Q");
  EXPECT_EQ(r.substr(22, 1), "Y");
  EXPECT_EQ(r.substr(23, 8), "WITHDRAW");
  EXPECT_EQ(r.substr(51, 6), std::string(6, '\0')) << "unbound fields as in the empty record";

  const Sample back = sampleCodec().decode(r);
  EXPECT_EQ(back.code, "AB  ") << "texts read full width";
  EXPECT_EQ(back.count, 42);
  EXPECT_EQ(back.small, -2);
  EXPECT_DOUBLE_EQ(back.amount, 1234.5);
  EXPECT_FLOAT_EQ(back.share, 0.75f);
  EXPECT_EQ(back.mark, 'Q');
  EXPECT_TRUE(back.yes);
  EXPECT_FALSE(back.deposit);
  EXPECT_EQ(back.figure, (std::array<double, 3>{1.5, -2.25, 3}))
      << "numbered fields of any real encoding";
}

TEST(RecordCodec, DecodingIntoOneObjectGivesEachRecordWhole) {
  // A walk decodes every record into the same object: a shorter or blank
  // text leaves nothing of the record before.
  Sample first = sample();
  first.code = "WXYZ";
  Sample second = sample();
  second.code = "";
  second.figure = {0, 0, -7};
  Sample into;
  sampleCodec().decodeInto(sampleCodec().encode(first), into);
  // The code is now four blanks, which must replace all of "WXYZ" in the reused string.
  sampleCodec().decodeInto(sampleCodec().encode(second), into);
  const Sample fresh = sampleCodec().decode(sampleCodec().encode(second));
  EXPECT_EQ(into.code, "    ");
  EXPECT_EQ(into.code, fresh.code);
  EXPECT_EQ(into.figure, fresh.figure);
  EXPECT_EQ(into.count, fresh.count);
}

TEST(RecordCodec, FlagsAndNumbersAsStored) {
  std::string r = sampleCodec().encode(sample());
  struct Case {
    std::string yes, kind;
    bool expectYes, expectDeposit;
  } cases[] = {{"y", "DEPOSIT ", true, true},
               {"N", "deposit ", false, true},
               {" ", "WITHDRAW", false, false},
               {"X", "        ", false, false}};
  for (const Case& c : cases) {
    // The replacements are as long as the fields, so the later offsets stay valid through the
    // loop.
    r.replace(22, 1, c.yes);
    r.replace(23, 8, c.kind);
    const Sample s = sampleCodec().decode(r);
    EXPECT_EQ(s.yes, c.expectYes) << c.yes;
    EXPECT_EQ(s.deposit, c.expectDeposit) << c.kind;
  }
  r.replace(4, 3, " 7 ");
  EXPECT_EQ(sampleCodec().decode(r).count, 7) << "a number field read as a number";
}

TEST(RecordCodec, RefusesWhatTheFieldsCannotHoldAndKeepsForeignBytes) {
  Sample tooLong = sample();
  tooLong.code = "ABCDE";
  EXPECT_THROW(sampleCodec().encode(tooLong), FieldError);
  Sample tooBig = sample();
  // 1000 needs four digits and the field has three.
  tooBig.count = 1000;
  EXPECT_THROW(sampleCodec().encode(tooBig), FieldError);
  Sample negative = sample();
  // Refused although "-1" would fit in three characters.
  negative.count = -1;
  EXPECT_THROW(sampleCodec().encode(negative), FieldError);

  std::string record = sampleCodec().encode(sample());
  record.replace(51, 6, "module");
  Sample changed = sample();
  changed.amount = -1;
  sampleCodec().encodeInto(record, changed);
  EXPECT_EQ(record.substr(51, 6), "module");
  EXPECT_DOUBLE_EQ(sampleCodec().decode(record).amount, -1);
}

TEST(RecordCodec, AFieldMissingFromTheLayoutIsRefusedAtOnce) {
  EXPECT_THROW(RecordCodec<Sample>(sampleLayout(), {bind<&Sample::code>("no_such_field")}),
               std::out_of_range);
  // The layout does have "amount", but an array of three makes the constructor look for "amount1"
  // first, and that is missing.
  EXPECT_THROW(RecordCodec<Sample>(sampleLayout(), {bind<&Sample::figure>("amount")}),
               std::out_of_range)
      << "an array needs its numbered fields";
}

}  // namespace
}  // namespace gl::files
