// Sequences of EntityList operations on two lists at once, each checked
// against a model: a vector of the records in order and a cursor index (-1
// before the first record). Every record carries a pattern of its own id
// over all its bytes, so a record that moves, overlaps another or is
// handed out twice shows as changed contents.
//
// Input: byte 0 and byte 1 pick the record sizes (0..128) of the two lists;
// every further byte is one operation, its high bit choosing the list and
// its low three bits the operation (see Apply). A walk takes the byte after
// it as its delete mask.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "world/entity_list.h"

namespace {

constexpr int32_t LargestRecord = 128;

struct Entry {
  uint32_t id;
  void *record;
};

struct Checked {
  EntityList list;
  int32_t size;
  std::vector<Entry> model;
  int32_t cursor = -1;

  explicit Checked(int32_t recordSize) : list(recordSize), size(recordSize) {}
};

uint8_t PatternByte(uint32_t id, int32_t k) { return static_cast<uint8_t>(id * 131u + static_cast<uint32_t>(k) * 7u + 1u); }

void Stamp(const Entry &entry, int32_t size) {
  auto *bytes = static_cast<uint8_t *>(entry.record);
  for (int32_t k = 0; k < size; ++k) bytes[k] = PatternByte(entry.id, k);
}

void CheckStamp(const Entry &entry, int32_t size) {
  const auto *bytes = static_cast<const uint8_t *>(entry.record);
  for (int32_t k = 0; k < size; ++k) FUZZ_CHECK(bytes[k] == PatternByte(entry.id, k));
}

void *ModelCurrent(const Checked &c) { return c.cursor < 0 ? nullptr : c.model[c.cursor].record; }

void CheckCursor(const Checked &c) {
  FUZZ_CHECK(c.list.Current() == ModelCurrent(c));
  FUZZ_CHECK(c.list.Count() == static_cast<int32_t>(c.model.size()));
}

void Add(Checked &c, uint32_t id) {
  void *record = c.list.Add();
  FUZZ_CHECK(record != nullptr);
  FUZZ_CHECK(reinterpret_cast<uintptr_t>(record) % alignof(std::max_align_t) == 0);
  const auto *bytes = static_cast<const uint8_t *>(record);
  for (int32_t k = 0; k < c.size; ++k) FUZZ_CHECK(bytes[k] == 0);
  c.cursor++;
  c.model.insert(c.model.begin() + c.cursor, Entry{id, record});
  Stamp(c.model[c.cursor], c.size);
}

void *ModelNext(Checked &c) {
  if (c.cursor + 1 >= static_cast<int32_t>(c.model.size())) return nullptr;
  return c.model[++c.cursor].record;
}

void Next(Checked &c) {
  void *expected = ModelNext(c);
  FUZZ_CHECK(c.list.Next() == expected);
  if (expected != nullptr) CheckStamp(c.model[c.cursor], c.size);
}

void Delete(Checked &c) {
  c.list.DeleteCurrent();
  if (c.cursor < 0) return;
  c.model.erase(c.model.begin() + c.cursor);
  c.cursor--;
}

// The world code's walk: Reset, then Next until none, deleting the records
// the mask's bits pick (one bit a record, round and round). Every record is
// visited once, in order.
void Walk(Checked &c, uint8_t mask) {
  c.list.Reset();
  c.cursor = -1;
  const size_t before = c.model.size();
  size_t visited = 0;
  while (true) {
    void *expected = ModelNext(c);
    FUZZ_CHECK(c.list.Next() == expected);
    if (expected == nullptr) break;
    CheckStamp(c.model[c.cursor], c.size);
    if (mask >> (visited % 8) & 1) Delete(c);
    visited++;
  }
  FUZZ_CHECK(visited == before);
}

// Contents intact, order as the model's; the walk leaves the cursor on the last.
void CheckAll(Checked &c) {
  for (const Entry &entry : c.model) CheckStamp(entry, c.size);
  c.list.Reset();
  for (const Entry &entry : c.model) FUZZ_CHECK(c.list.Next() == entry.record);
  FUZZ_CHECK(c.list.Next() == nullptr);
  c.cursor = c.model.empty() ? -1 : static_cast<int32_t>(c.model.size()) - 1;
  CheckCursor(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  Checked lists[2] = {Checked(data[0] % (LargestRecord + 1)), Checked(data[1] % (LargestRecord + 1))};
  uint32_t nextId = 1;
  for (size_t at = 2; at < size; ++at) {
    Checked &c = lists[data[at] >> 7];
    switch (data[at] & 7) {
      case 0:
      case 1:  // adds twice as often, so lists grow
        Add(c, nextId++);
        break;
      case 2:
        c.list.Reset();
        c.cursor = -1;
        break;
      case 3:
      case 4:
        Next(c);
        break;
      case 5:
        Delete(c);
        break;
      case 6:
        FUZZ_CHECK(c.list.Current() == ModelCurrent(c));
        break;
      case 7:
        Walk(c, at + 1 < size ? data[++at] : 0xff);
        break;
    }
    CheckCursor(c);
  }
  for (Checked &c : lists) CheckAll(c);
  return 0;
}
