// Relations: a view over a master table with a query and a sort expression, kept as a list of record numbers
// (rebuilt when the table changed) so that top, bottom and skip cost O(1) once the list is built.
#include <algorithm>
#include <numeric>

#include "platform/xbase/engine.h"

namespace xbase {

// The outcome is kept in error_ as well as returned: refresh hands it back before it looks at a
// row, and top and bottom turn it into r4eof, count into 0. An empty text clears both the query
// and the error, so the whole table is in view again.
int Relation::setQuery(std::string_view expression) {
    valid_ = false;
    query_ = text::trimRight(text::trimLeft(expression));
    queryExpr_.reset();
    error_ = 0;
    if (!query_.empty()) {
        int err = 0;
        queryExpr_ = Expr::compile(query_, master_->fields(), err);
        if (!queryExpr_) error_ = err;
        else if (queryExpr_->type() != 'L') { queryExpr_.reset(); error_ = e4exprType; }
    }
    if (!error_ && !sort_.empty() && !sortExpr_) setSort(sort_);
    return error_;
}

// A failure here is returned but not stored in error_, so the query goes on working and refresh
// simply builds the view without keys.
int Relation::setSort(std::string_view expression) {
    valid_ = false;
    sort_ = text::trimRight(text::trimLeft(expression));
    sortExpr_.reset();
    if (sort_.empty()) return 0;
    int err = 0;
    sortExpr_ = Expr::compile(sort_, master_->fields(), err);
    if (!sortExpr_) return err;  // the view keeps record order
    return 0;
}

int Relation::refresh() {
    if (error_) return error_;
    // The commit has to come before the change counts are compared; otherwise the view could pass
    // for current while an edit still in the buffer alters a key or a query result.
    if (int rc = master_->commit()) return rc;
    if (valid_ && builtAt_ == master_->changeCount()) return 0;
    long count = master_->recCount();
    rows_.clear();
    keys_.clear();
    // Indexed by record number, so slot 0 is spare; -1 marks a record that the query leaves out.
    positionOf_.assign(static_cast<size_t>(count) + 1, -1);
    for (long r = 1; r <= count; ++r) {
        const char* rec = master_->recordAt(r);
        if (queryExpr_ && !queryExpr_->isTrue(rec)) continue;
        rows_.push_back(static_cast<std::uint32_t>(r));
        if (sortExpr_) keys_.push_back(sortExpr_->key(rec));
    }
    if (sortExpr_) {
        std::vector<std::uint32_t> order(rows_.size());
        std::iota(order.begin(), order.end(), 0u);
        // Sorts indexes instead of rows, so that rows_ and keys_ can be rearranged alike. Keys B,
        // A, A of records 1, 2, 3 give the order 1, 2, 0 and the rows 2, 3, 1. Stability keeps
        // equal keys in record order, which the binary search in positionOfCurrent relies on.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return keys_[a] < keys_[b]; });
        std::vector<std::uint32_t> rows(rows_.size());
        std::vector<std::string> keys(rows_.size());
        for (size_t i = 0; i < order.size(); ++i) {
            rows[i] = rows_[order[i]];
            keys[i] = std::move(keys_[order[i]]);
        }
        rows_.swap(rows);
        keys_.swap(keys);
    }
    for (size_t i = 0; i < rows_.size(); ++i) positionOf_[rows_[i]] = static_cast<std::int32_t>(i);
    builtAt_ = master_->changeCount();
    valid_ = true;
    return 0;
}

int Relation::top() {
    int rc = refresh();
    // A bad query counts as an empty view, while other failures of refresh go to the caller.
    // Skipping recCount() + 1 rows passes the end from wherever the master stands.
    if (rc == error_ && error_) { master_->skip(master_->recCount() + 1); return r4eof; }
    if (rc) return rc;
    if (rows_.empty()) { master_->skip(master_->recCount() + 1); return r4eof; }
    return master_->go(rows_.front());
}

int Relation::bottom() {
    int rc = refresh();
    if (rc == error_ && error_) { master_->skip(master_->recCount() + 1); return r4eof; }
    if (rc) return rc;
    if (rows_.empty()) { master_->skip(master_->recCount() + 1); return r4eof; }
    return master_->go(rows_.back());
}

long Relation::count() {
    if (int rc = refresh()) return rc == error_ ? 0 : rc;
    return static_cast<long>(rows_.size());
}

// Index of the master's current record in the view; a record outside the view gives the index of the first
// view row after it, as a negative number -(index + 1).
long Relation::positionOfCurrent() {
    long size = static_cast<long>(rows_.size());
    // End of file counts as the place after the last row, so skip(-1) from there lands on the last
    // row.
    if (master_->eof()) return size;
    long recno = master_->recno();
    if (recno >= 1 && recno < static_cast<long>(positionOf_.size()) && positionOf_[static_cast<size_t>(recno)] >= 0)
        return positionOf_[static_cast<size_t>(recno)];
    long ins;
    if (sortExpr_) {
        std::string key = sortExpr_->key(master_->recordAt(recno));
        ins = 0;
        long lo = 0, hi = size;
        while (lo < hi) {  // first row whose (key, recno) is after the current record
            long mid = (lo + hi) / 2;
            int c = keys_[static_cast<size_t>(mid)].compare(key);
            bool before = c < 0 || (c == 0 && rows_[static_cast<size_t>(mid)] < static_cast<std::uint32_t>(recno));
            if (before) lo = mid + 1;
            else hi = mid;
        }
        ins = lo;
    } else {
        ins = std::lower_bound(rows_.begin(), rows_.end(), static_cast<std::uint32_t>(recno)) - rows_.begin();
    }
    // The extra 1 keeps insertion place 0 apart from view position 0.
    return -(ins + 1);
}

int Relation::skip(long n) {
    if (!skipEnabled) return e4relate;
    int rc = refresh();
    if (rc == error_ && error_) return r4eof;
    if (rc) return rc;
    long size = static_cast<long>(rows_.size());
    long p = positionOfCurrent();
    long target;
    if (p >= 0) target = p + n;
    else {
        // From outside the view the next row is already one step away. With rows 2, 5, 9 and
        // current record 6, ins is 2: skip(1) gives target 2, record 9, and skip(-1) gives target
        // 1, record 5.
        long ins = -p - 1;
        target = n > 0 ? ins + n - 1 : ins + n;
    }
    if (target >= size) { master_->skip(master_->recCount() + 1); return r4eof; }
    if (target < 0) {
        if (size == 0) { master_->skip(master_->recCount() + 1); return r4bof; }
        master_->go(rows_.front());
        return r4bof;
    }
    return master_->go(rows_[static_cast<size_t>(target)]);
}

}  // namespace xbase
