// CTableLong: a growable table of fixed-size records of 32-bit signed
// integers, kept in ascending order of their first integer, the key.
//
// Lookups go through a cursor that remembers where the last one ended, so
// reading the records of one key, or keys in ascending order, costs no search:
//   GetItem(key, 1)   the first record of key (cursor reset first)
//   GetItem(key, 0)   any record of key (cursor reset first)
//   GetItem(key, 2)   the next record of key: only the record at the cursor
//                     is looked at; null once the walk has wrapped round
//   GetItem(key, m)   any other mode: the cursor record if it has the key,
//                     else a search, without resetting the cursor first
// Equal keys keep the order of insertion, newest first.
//
// Pointers returned point into the block and are valid until the next
// AddItem (which may move the block), DelItem or SetRecords.  The cursor and
// the last record found are kept as indices, so they survive a move.
//
// Guards: a table whose block could not be allocated refuses everything; a
// table that is full grows even when empty or when its growth step is 0 (by
// one record then); DelItem refuses an address that is not the start of one
// of the table's records.
#pragma once

#include <cstdint>

#include "compat/wintypes.h"

class CTableLong {
 public:
  // A table of records of recordLength longs, with room for initialCount +
  // growth records.  When the block cannot be had, `_pLastError` is set to
  // "Il n'y a pas assez de mémoire!" and the table stays unusable.
  CTableLong(int32_t recordLength, int32_t initialCount, int32_t growth);
  ~CTableLong();
  CTableLong(const CTableLong&) = delete;
  CTableLong& operator=(const CTableLong&) = delete;

  // Inserts a copy of record (recordLength longs) before the first record
  // whose key is greater or equal; the cursor index is kept.  The stored
  // copy, or null when the table cannot grow.
  int32_t* AddItem(const int32_t* record);
  // Removes the record at that address: 1, or 0 (and BreakDebug) when the
  // address is not one of the table's records.  Removing at or before the
  // cursor resets the cursor to the first record.
  int32_t DelItem(const int32_t* record);
  // Looks a record up by key (modes above); null when none.  A hit at the
  // cursor, in a mode that keeps it, is answered inline.
  int32_t* GetItem(int32_t key, int32_t mode) {
    if (mode != 0 && mode != 1 && cursor_ < count_ && (mode != 2 || cursor_ != 0)) {
      int32_t* r = records_ + static_cast<int64_t>(cursor_) * recordLength_;
      if (r[0] == key) {
        lastFound_ = cursor_;
        cursor_ = cursor_ + 1 < count_ ? cursor_ + 1 : 0;
        return r;
      }
    }
    return Search(key, mode);
  }

  // Replaces the whole content with count records read from a saved table
  // (count x recordLength longs, keys ascending), growing the block as
  // needed; the cursor goes back to the first record.  0, with the table
  // unchanged, when the keys are out of order or the memory is lacking.
  int32_t SetRecords(const int32_t* records, int32_t count);

  bool IsValid() const { return records_ != nullptr; }
  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetRecordLength() const { return recordLength_; }
  int32_t GetCursorIndex() const { return cursor_; }
  // Record number index (0..count-1), or null.
  int32_t* GetRecord(int32_t index) const;
  // Index of the record at that address, or -1 when it is not one.
  int32_t IndexOf(const int32_t* record) const;
  // The record returned by the last successful lookup, or null.
  int32_t* GetLastFound() const { return GetRecord(lastFound_); }

 private:
  bool Grow(int32_t capacity);
  // GetItem past the cursor hit: the other modes, misses and searches.
  int32_t* Search(int32_t key, int32_t mode);
  int32_t Key(int32_t index) const { return records_[static_cast<int64_t>(index) * recordLength_]; }
  void ResetCursor() { cursor_ = 0, lastFound_ = 0; }

  int32_t* records_ = nullptr;  // the locked block, null when unusable
  int32_t cursor_ = 0;          // index of the record the next lookup looks at first
  int32_t lastFound_ = 0;       // index of the last record found
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t growth_ = 0;
  int32_t recordLength_ = 0;
  HGLOBAL block_ = nullptr;
};
