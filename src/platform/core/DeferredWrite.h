#pragma once

namespace platform {

// A write to transforms that its maker put off until someone looks at them. A transform that
// carries one settles it before any read or write of its own values, so nobody can tell the
// write was late: the animator poses a model only when a part of it is asked for or drawn.
class DeferredWrite {
public:
    DeferredWrite() = default;
    DeferredWrite(const DeferredWrite&) = delete;
    DeferredWrite& operator=(const DeferredWrite&) = delete;
    virtual ~DeferredWrite() = default;

    bool Pending() const { return pending_; }
    // Runs the write put off, once; does nothing when none is pending.
    void Settle() {
        if (pending_) {
            pending_ = false;
            Write();
        }
    }
    // The maker is gone: nothing is pending any more, and transforms may carry another.
    void Orphan() {
        pending_ = false;
        orphaned_ = true;
    }
    bool Orphaned() const { return orphaned_; }

protected:
    void SetPending(bool pending) { pending_ = pending; }

private:
    virtual void Write() = 0;

    bool pending_ = false;
    bool orphaned_ = false;
};

}  // namespace platform
