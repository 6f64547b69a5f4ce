/*
 * Keeps records in linked nodes carved from larger blocks. Add takes a node from the free chain,
 * which Grow refills when it is empty, and DeleteCurrent puts one back. Insertion, removal and
 * walking all work at the one cursor, so nested walks over the same list would disturb each other.
 */
#include "world/entity_list.h"

#include <algorithm>
#include <cstring>
#include <new>

struct EntityList::Node {
  Node *prev;
  Node *next;
};

struct EntityList::Block {
  Block *next;
};

namespace {

constexpr std::size_t Alignment = alignof(std::max_align_t);
constexpr int32_t FirstBlockNodes = 16;
constexpr int32_t LargestBlockNodes = 1024;

constexpr std::size_t AlignUp(std::size_t bytes) { return (bytes + Alignment - 1) / Alignment * Alignment; }

// Each node is its links followed by the record, both aligned for any field.
constexpr std::size_t LinkBytes = AlignUp(2 * sizeof(void *));
constexpr std::size_t BlockHeaderBytes = AlignUp(sizeof(void *));

}  // namespace

// With 8-byte pointers and 16-byte alignment, a 76-byte record takes 16 + 80 = 96 bytes. A
// negative size counts as 0.
EntityList::EntityList(int32_t recordSize)
    : recordSize_(static_cast<std::size_t>(std::max<int32_t>(recordSize, 0))),
      nodeSize_(LinkBytes + AlignUp(std::max<std::size_t>(recordSize_, 1))) {}

EntityList::~EntityList() {
  while (blocks_ != nullptr) {
    Block *next = blocks_->next;
    ::operator delete(blocks_);
    blocks_ = next;
  }
}

void *EntityList::RecordOf(Node *node) { return reinterpret_cast<unsigned char *>(node) + LinkBytes; }

// Blocks double in size up to a limit, so growth costs few allocations.
void EntityList::Grow() {
  // Blocks of 16, 16, 32, 64 and so on; from a capacity of 1024 each adds 1024.
  const int32_t nodes = std::clamp(capacity_, FirstBlockNodes, LargestBlockNodes);
  auto *raw = static_cast<unsigned char *>(::operator new(BlockHeaderBytes + nodeSize_ * nodes));
  auto *block = reinterpret_cast<Block *>(raw);
  block->next = blocks_;
  blocks_ = block;
  // Counts down so that the lowest node ends up first in the free chain.
  for (int32_t i = nodes - 1; i >= 0; i--) {
    GiveBack(reinterpret_cast<Node *>(raw + BlockHeaderBytes + nodeSize_ * i));
  }
  capacity_ += nodes;
}

EntityList::Node *EntityList::TakeNode() {
  if (free_ == nullptr) Grow();
  Node *node = free_;
  free_ = node->next;
  return node;
}

// Last in, first out: a pointer kept to a deleted record soon refers to a new one.
void EntityList::GiveBack(Node *node) {
  node->next = free_;
  free_ = node;
}

void *EntityList::Add() {
  Node *node = TakeNode();
  // A reused node still holds its old record.
  std::memset(RecordOf(node), 0, recordSize_);
  node->prev = current_;
  node->next = current_ != nullptr ? current_->next : first_;
  if (node->prev != nullptr) {
    node->prev->next = node;
  } else {
    first_ = node;
  }
  if (node->next != nullptr) node->next->prev = node;
  current_ = node;
  count_++;
  return RecordOf(node);
}

void EntityList::Reset() { current_ = nullptr; }

void *EntityList::Next() {
  Node *next = current_ != nullptr ? current_->next : first_;
  if (next == nullptr) return nullptr;
  current_ = next;
  return RecordOf(next);
}

void *EntityList::Current() const { return current_ != nullptr ? RecordOf(current_) : nullptr; }

void EntityList::DeleteCurrent() {
  Node *node = current_;
  if (node == nullptr) return;
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    first_ = node->next;
  }
  if (node->next != nullptr) node->next->prev = node->prev;
  // Stepping back lets Next return the record that followed the deleted one.
  current_ = node->prev;
  // Comes last, since it overwrites the node's next link.
  GiveBack(node);
  count_--;
}

int32_t EntityList::Count() const { return count_; }
