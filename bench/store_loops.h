// The record manager's loops the store benchmarks time, on any engine: a
// `Home` has call(op, block, data, key[, keyNumber]) and open() of the file
// measured.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gl::bench {

namespace storeOp {
inline constexpr int insert = 2, getEqual = 5, getNext = 6, getFirst = 12, begin = 19, end = 20;
}

// Get next along a key, from the first record again at the end.
template <typename Home>
void storeGetNextLoop(benchmark::State& state, Home& h, int recordLength, int keyNumber) {
  auto block = h.open();
  std::string data(static_cast<std::size_t>(recordLength), ' '), key;
  h.call(storeOp::getFirst, block, data, key, keyNumber);
  for (auto _ : state) {
    if (h.call(storeOp::getNext, block, data, key) != 0) {
      h.call(storeOp::getFirst, block, data, key, keyNumber);
    }
    benchmark::DoNotOptimize(data.data());
  }
}

// Get equal along key 0 of each probe in turn (every probe is there).
template <typename Home>
void storeGetEqualLoop(benchmark::State& state, Home& h, int recordLength,
                       const std::vector<std::string>& probes) {
  auto block = h.open();
  std::string data(static_cast<std::size_t>(recordLength), ' '), key;
  std::size_t n = 0;
  for (auto _ : state) {
    key = probes[n++ % probes.size()];
    if (h.call(storeOp::getEqual, block, data, key) != 0) std::abort();
    benchmark::DoNotOptimize(data.data());
  }
}

// Inserts record(next++) in transactions of `perTransaction`.
template <typename Home, typename Record>
void storeInsertLoop(benchmark::State& state, Home& h, int& next, int perTransaction,
                     Record record) {
  auto block = h.open();
  std::unique_ptr<platform::PositionBlock> none;
  std::string data, key;
  int inTransaction = 0;
  h.call(storeOp::begin, none, data, key);
  for (auto _ : state) {
    data = record(next++);
    if (h.call(storeOp::insert, block, data, key) != 0) std::abort();
    if (++inTransaction == perTransaction) {
      h.call(storeOp::end, none, data, key);
      h.call(storeOp::begin, none, data, key);
      inTransaction = 0;
    }
  }
  h.call(storeOp::end, none, data, key);
}

}  // namespace gl::bench
