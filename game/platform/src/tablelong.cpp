// CTableLong: the sorted record table (see platform/tablelong.h).
#include "platform/tablelong.h"

#include <cstring>
#include <vector>

#include "compat/win32.h"
#include "platform/debug.h"
#include "platform/files.h"

namespace {
// Largest block a table may take: well inside 32-bit sizes.
constexpr int64_t kMaxBytes = int64_t{1} << 30;
}  // namespace

// A record is recordLength 32-bit values, and its first value is the sort key. The records live in
// a moveable global block that stays locked for the table's life, with room for initialCount +
// growth records. When the length is bad or the allocation fails, the table has no block, and each
// method then returns its failure value.
CTableLong::CTableLong(int32_t recordLength, int32_t initialCount, int32_t growth) {
  if (recordLength < 1) {
    BreakDebug();
    return;
  }
  recordLength_ = recordLength;
  growth_ = growth > 0 ? growth : 0;
  int64_t capacity = int64_t{initialCount > 0 ? initialCount : 0} + growth_;
  // At least one record's bytes are allocated even when capacity is 0. Example: recordLength 3,
  // initialCount 10 and growth 5 give 15 x 12 = 180 bytes.
  int64_t bytes = (capacity > 0 ? capacity : 1) * recordLength * 4;
  HGLOBAL h = bytes <= kMaxBytes ? GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(bytes)) : nullptr;
  void* p = h ? GlobalLock(h) : nullptr;
  if (!p) {
    if (h) GlobalFree(h);
    _pLastError = "Il n'y a pas assez de mémoire!";
    return;
  }
  block_ = h;
  records_ = static_cast<int32_t*>(p);
  capacity_ = static_cast<int32_t>(capacity);
}

CTableLong::~CTableLong() {
  if (!block_) return;
  GlobalUnlock(block_);
  GlobalFree(block_);
}

// The block is unlocked first because GlobalReAlloc may move a moveable block. If the reallocation
// fails, the old block is locked again and the records survive. If locking the new block fails,
// the table is left empty.
bool CTableLong::Grow(int32_t capacity) {
  int64_t bytes = int64_t{capacity} * recordLength_ * 4;
  if (!block_ || bytes > kMaxBytes) return false;
  GlobalUnlock(block_);
  HGLOBAL h = GlobalReAlloc(block_, static_cast<size_t>(bytes), GMEM_MOVEABLE);
  if (!h) {
    records_ = static_cast<int32_t*>(GlobalLock(block_));  // the old block, records kept
    return false;
  }
  block_ = h;
  records_ = static_cast<int32_t*>(GlobalLock(h));
  if (!records_) {
    count_ = 0;
    return false;
  }
  capacity_ = capacity;
  return true;
}

int32_t* CTableLong::GetRecord(int32_t index) const {
  if (!records_ || index < 0 || index >= count_) return nullptr;
  // A returned pointer is only good until the next insert, because Grow may move the whole block.
  return records_ + static_cast<int64_t>(index) * recordLength_;
}

int32_t CTableLong::IndexOf(const int32_t* record) const {
  if (!records_ || !record) return -1;
  auto base = reinterpret_cast<uintptr_t>(records_);
  auto at = reinterpret_cast<uintptr_t>(record);
  if (at < base) return -1;
  uintptr_t offset = at - base;
  uintptr_t recordBytes = static_cast<uintptr_t>(recordLength_) * 4;
  // A pointer into the middle of a record, or into the free space past count_, is refused.
  if (offset % recordBytes != 0) return -1;
  uintptr_t index = offset / recordBytes;
  if (index >= static_cast<uintptr_t>(count_)) return -1;
  return static_cast<int32_t>(index);
}

int32_t* CTableLong::AddItem(const int32_t* record) {
  if (!records_ || !record) return nullptr;
  size_t recordBytes = static_cast<size_t>(recordLength_) * 4;
  // A record taken from this very table moves with the block: copy it first.
  std::vector<int32_t> copy;
  auto base = reinterpret_cast<uintptr_t>(records_);
  auto at = reinterpret_cast<uintptr_t>(record);
  // The test covers the whole capacity, not only count_, because Grow may move the block before
  // the record is copied.
  if (at >= base && at < base + static_cast<uintptr_t>(capacity_) * recordBytes) {
    copy.assign(record, record + recordLength_);
    record = copy.data();
  }
  if (count_ >= capacity_) {
    // The table grows by growth_ records, or by one at a time when growth is 0.
    int64_t grown = int64_t{capacity_} + (growth_ > 0 ? growth_ : 1);
    if (grown > INT32_MAX || !Grow(static_cast<int32_t>(grown))) return nullptr;
  }
  // First record whose key is greater or equal (the keys are sorted).
  int32_t key = record[0];
  int32_t low = 0, high = count_;
  while (low < high) {
    int32_t mid = low + (high - low) / 2;
    // This is a lower bound, so a new record goes before any records that already have its key.
    // Example: keys 2,5,5,9 and key 5 give slot 1.
    if (Key(mid) < key) low = mid + 1;
    else high = mid;
  }
  int32_t* slot = records_ + static_cast<int64_t>(low) * recordLength_;
  std::memmove(slot + recordLength_, slot, static_cast<size_t>(count_ - low) * recordBytes);
  std::memcpy(slot, record, recordBytes);
  ++count_;
  return slot;
}

int32_t CTableLong::DelItem(const int32_t* record) {
  int32_t index = IndexOf(record);
  if (index < 0) {
    BreakDebug();
    return 0;
  }
  int32_t* slot = records_ + static_cast<int64_t>(index) * recordLength_;
  slot[0] = -1;
  std::memmove(slot, slot + recordLength_,
               static_cast<size_t>(count_ - index - 1) * recordLength_ * 4);
  --count_;
  // The cursor that mode 2 walks from is reset when the deleted record sat at or before it.
  if (cursor_ >= index) ResetCursor();
  return 1;
}

// Modes 0 and 1 start afresh. Mode 2 goes on from the previous find and returns a record only when
// the one at the cursor has the key, so repeated mode 2 calls step through a run of equal keys.
// Mode 1 backs up to the first of the equal keys, and mode 0 returns whichever one the search
// hits.
int32_t* CTableLong::Search(int32_t key, int32_t mode) {
  if (!records_ || count_ == 0) return nullptr;
  if (mode == 0 || mode == 1 || cursor_ >= count_) ResetCursor();

  if (Key(cursor_) == key) {
    if (mode == 2 && cursor_ == 0) return nullptr;  // the walk has wrapped round
    lastFound_ = cursor_;
    cursor_ = cursor_ + 1 < count_ ? cursor_ + 1 : 0;
    return GetRecord(lastFound_);
  }
  if (mode == 2) return nullptr;

  // Binary search on 1-based bounds.
  int32_t low = 1, high = count_, found = -1;
  while (low <= high) {
    int32_t mid = low + (high - low) / 2;
    int32_t k = Key(mid - 1);
    if (key == k) {
      found = mid - 1;
      break;
    }
    if (key < k) high = mid - 1;
    else low = mid + 1;
  }
  if (found < 0) return nullptr;
  if (mode == 1) {
    while (found > 0 && Key(found - 1) == key) --found;
  }
  lastFound_ = found;
  // The cursor wraps to 0 after the last record, and mode 2 reads that as the end of the walk.
  cursor_ = found + 1 < count_ ? found + 1 : 0;
  return GetRecord(found);
}

int32_t CTableLong::SetRecords(const int32_t* records, int32_t count) {
  // Replaces every record with count records, which must already be sorted by key. Unsorted input
  // returns 0 and changes nothing, and count 0 empties the table.
  if (!records_ || count < 0 || (count > 0 && !records)) return 0;
  std::vector<int32_t> copy;
  auto base = reinterpret_cast<uintptr_t>(records_);
  auto at = reinterpret_cast<uintptr_t>(records);
  // A source inside the block is copied first, because Grow may move the block.
  if (count > 0 && at >= base && at < base + static_cast<uintptr_t>(capacity_) * recordLength_ * 4) {
    copy.assign(records, records + static_cast<int64_t>(count) * recordLength_);
    records = copy.data();
  }
  for (int32_t i = 1; i < count; ++i) {
    if (records[static_cast<int64_t>(i) * recordLength_] <
        records[static_cast<int64_t>(i - 1) * recordLength_])
      return 0;
  }
  if (count > capacity_) {
    int64_t wanted = int64_t{count} + growth_;
    if (wanted > INT32_MAX || !Grow(static_cast<int32_t>(wanted))) return 0;
  }
  if (count > 0)
    std::memmove(records_, records, static_cast<size_t>(count) * recordLength_ * 4);
  count_ = count;
  ResetCursor();
  return 1;
}
