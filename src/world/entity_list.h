// EntityList: an ordered, doubly linked list of zero-filled fixed-size
// records with a single cursor. Every world list is one of these.
#pragma once

#include <cstddef>
#include <cstdint>

class EntityList {
 public:
  explicit EntityList(int32_t recordSize);
  ~EntityList();
  EntityList(const EntityList &) = delete;
  EntityList &operator=(const EntityList &) = delete;

  // A new zero-filled record right after the current one (at the front when
  // the cursor is before the first record); it becomes current.
  void *Add();
  // Puts the cursor before the first record.
  void Reset();
  // The record after the cursor, or nullptr at the end (the cursor then stays
  // on the last record).
  void *Next();
  void *Current() const;
  // Removes the current record; the cursor moves to the one before it.
  void DeleteCurrent();
  int32_t Count() const;

 private:
  struct Node;
  struct Block;

  Node *TakeNode();
  void GiveBack(Node *node);
  void Grow();
  static void *RecordOf(Node *node);

  // Nodes come from blocks that live as long as the list; a deleted node
  // goes to the free chain, so a list that has reached its working size
  // allocates nothing more.
  std::size_t recordSize_;
  std::size_t nodeSize_;
  Node *first_ = nullptr;
  Node *current_ = nullptr;  // nullptr: the cursor is before the first record
  Node *free_ = nullptr;
  Block *blocks_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
