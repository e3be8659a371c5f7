/*
 * Runs coroutines cooperatively and decides when each suspended one goes on. Start lists a
 * sequence and runs it to its first suspension; what it waits for is recorded in its RoutineState
 * by SetWait, SetCondition or SetAwaitRoutine, and the fixed, update and end-of-frame passes
 * resume those whose wait is over. Finishing or stopping only marks a state as done, and Sweep
 * destroys the coroutine frames once depth_ is back to 0. Waits end only if the host calls the
 * three passes, and their clock is the current TimeState.
 */
#include "engine/async/Coroutine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/time/Time.h"

namespace engine {

namespace {
CoroutineRunner* g_runner = nullptr;
void (*g_errorSink)(std::string_view) = nullptr;

// Sums of frame deltas drift in the last bits; a wait of 1 s after 60 frames of 1/60 s must end.
constexpr double kTimeEpsilon = 1e-6;

double ScaledNow() {
    TimeState* t = TimeState::Current();
    return t ? t->time : 0.0;
}
double RealNow() {
    TimeState* t = TimeState::Current();
    return t ? t->unscaledTime : 0.0;
}
}  // namespace

// A suspended sequence counts as running; only finished or stopped ones, and empty handles, do
// not.
bool CoroutineHandle::IsRunning() const {
    return state_ && !state_->done;
}
// Awaiting an empty handle or a finished sequence does not suspend at all.
bool CoroutineHandle::await_ready() const noexcept {
    return !state_ || state_->done;
}

void Coroutine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight to learn its type; anything not derived from
        // std::exception keeps the generic text. It is reported here and does not reach whoever
        // resumed the sequence.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string line = "a timed sequence ended with an exception: " + what;
    if (g_errorSink)
        g_errorSink(line);
    else
        std::fprintf(stderr, "Error: %s\n", line.c_str());
}

void Coroutine::SetErrorSink(void (*sink)(std::string_view message)) {
    g_errorSink = sink;
}

// Runs the child's first step inside the parent's await. Returning false lets the parent go on at
// once, which happens when the child finished without waiting; true leaves it suspended until
// Finish resumes it. The child inherits the parent's owner, so StopAll reaches both.
bool Coroutine::NestedAwaiter::await_suspend(Handle parent) {
    CoroutineRunner* runner = CoroutineRunner::Current();
    RoutineState* ps = parent.promise().state;
    if (!runner || !ps) return false;
    started = runner->Start(std::move(child), ps->owner);
    if (ps->done) return true;  // stopped by the child's first pass: never resume
    if (!started.IsRunning()) return false;
    // Remembered so that MarkStopped on the parent also stops the child.
    ps->nestedChild = started.State();
    return detail::SetAwaitRoutine(ps, started.State());
}

namespace detail {

void SetWait(RoutineState* s, WaitKind kind, double amount) {
    if (!s) return;
    CoroutineRunner* r = CoroutineRunner::Current();
    // A bad duration (negative, NaN) waits as little as possible instead of for ever.
    if (!(amount >= 0.0) || !std::isfinite(amount)) amount = 0.0;
    // A state holds one wait at a time, so anything left from an earlier condition or awaited
    // sequence is released here.
    s->wait = kind;
    s->condition = nullptr;
    s->awaited.reset();
    int64_t frame = r ? r->Frame() : 0;
    switch (kind) {
        case WaitKind::Frame:
            s->frame = frame + static_cast<int64_t>(amount);
            break;
        case WaitKind::Seconds:
            // Even a wait of 0 seconds lasts until the next frame; both the frame and the time
            // have to be reached.
            s->frame = frame + 1;
            s->until = ScaledNow() + amount;
            break;
        case WaitKind::Realtime:
            s->frame = frame + 1;
            s->until = RealNow() + amount;
            break;
        case WaitKind::EndOfFrame:
            // Yielded during the end-of-frame pass itself: wait for the next frame's.
            s->frame = (r && r->phase_ == CoroutineRunner::Phase::EndOfFrame) ? frame + 1 : frame;
            break;
        case WaitKind::FixedUpdate:
            // For this kind the frame field holds a count of fixed steps. ResumeFixedUpdate raises
            // the count before its pass, so a sequence that yields during step 5 stores 5 and goes
            // on in step 6.
            s->frame = r ? r->fixedSteps_ : 0;  // the next fixed step after this one
            break;
        default:
            s->frame = frame + 1;
            break;
    }
}

void SetCondition(RoutineState* s, std::function<bool()> cond, bool expected) {
    if (!s) return;
    CoroutineRunner* r = CoroutineRunner::Current();
    s->wait = WaitKind::Condition;
    s->condition = std::move(cond);
    // The wait ends when the condition returns this value, so one wait kind serves both "until"
    // (true) and "while" (false).
    s->conditionValue = expected;
    s->awaited.reset();
    s->frame = (r ? r->Frame() : 0) + 1;
}

// False means there is nothing to wait for and the caller should not suspend.
bool SetAwaitRoutine(RoutineState* s, const std::shared_ptr<RoutineState>& target) {
    if (!s || !target || target->done) return false;
    if (target.get() == s) return false;  // awaiting itself would never end
    s->wait = WaitKind::Routine;
    s->condition = nullptr;
    s->awaited = target;
    return true;
}

}  // namespace detail

CoroutineRunner::CoroutineRunner() = default;
// Clear runs first, so destructors of coroutine locals still find this runner if it is the current
// one.
CoroutineRunner::~CoroutineRunner() {
    Clear();
    if (g_runner == this) g_runner = nullptr;
}

CoroutineRunner* CoroutineRunner::Current() {
    return g_runner;
}
void CoroutineRunner::SetCurrent(CoroutineRunner* runner) {
    g_runner = runner;
}

int64_t CoroutineRunner::Frame() const {
    TimeState* t = TimeState::Current();
    return t ? t->frameCount : 0;
}

// Takes over the coroutine frame, which Sweep destroys later. The returned handle may already be
// done if the sequence finished in its first step.
CoroutineHandle CoroutineRunner::Start(Coroutine routine, const void* owner) {
    if (!routine.IsValid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.Release();
    s->owner = owner;
    s->id = nextId_++;
    s->handle.promise().state = s.get();
    // Listed before its first step, so a Stop or StopAll made during that step can find it.
    routines_.push_back(s);
    Resume(s);
    if (depth_ == 0) Sweep();
    return CoroutineHandle(s);
}

void CoroutineRunner::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->running) return;
    CoroutineRunner* previous = g_runner;
    // SetWait and nested sequences look up the current runner, so it has to be this one while the
    // sequence runs. The previous one is put back for the case where one runner resumes inside
    // another.
    g_runner = this;
    s->running = true;
    s->wait = WaitKind::None;
    // A nonzero depth keeps Sweep from destroying frames that are still on the call stack.
    ++depth_;
    s->handle.resume();
    --depth_;
    s->running = false;
    g_runner = previous;
    // A sequence stopped during its own step is already marked done, so it skips Finish and its
    // waiters are not resumed from here.
    if (s->handle.done() && !s->done) Finish(s);
    if (s->done) sweepWanted_ = true;
}

void CoroutineRunner::Finish(const std::shared_ptr<RoutineState>& s) {
    s->done = true;
    s->condition = nullptr;
    s->awaited.reset();
    sweepWanted_ = true;
    // Sequences waiting on this one go on at once, as a nested sequence's caller does.
    for (size_t i = 0; i < routines_.size(); ++i) {
        const auto& r = routines_[i];
        if (!r->done && !r->running && r->wait == WaitKind::Routine && r->awaited == s) {
            std::shared_ptr<RoutineState> keep = r;
            keep->awaited.reset();
            if (keep->nestedChild == s) keep->nestedChild.reset();
            Resume(keep);
        }
    }
}

// Only marks, because the sequence may be executing right now. It follows nestedChild downwards,
// so stopping a parent ends the whole chain below it, while a sequence awaited through a plain
// handle carries on.
void CoroutineRunner::MarkStopped(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    std::shared_ptr<RoutineState> child = s->nestedChild;
    s->done = true;
    s->condition = nullptr;
    s->awaited.reset();
    s->nestedChild.reset();
    sweepWanted_ = true;
    if (child) MarkStopped(child);
}

void CoroutineRunner::Stop(const CoroutineHandle& handle) {
    const auto& s = handle.State();
    if (!s || s->done) return;
    // Only sequences of this runner; a handle from another world is ignored.
    if (std::find(routines_.begin(), routines_.end(), s) == routines_.end()) return;
    MarkStopped(s);
    // Waiters of a stopped sequence go on the next time they are polled (their target is done).
    if (depth_ == 0) Sweep();
}

// Owners are compared by address only. A null owner matches the sequences that were started with a
// null owner.
void CoroutineRunner::StopAll(const void* owner) {
    bool any = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->owner == owner && !routines_[i]->done) {
            std::shared_ptr<RoutineState> s = routines_[i];
            MarkStopped(s);
            any = true;
        }
    }
    if (any && depth_ == 0) Sweep();
}

bool CoroutineRunner::HasRunning(const void* owner) const {
    for (const auto& r : routines_)
        if (r->owner == owner && !r->done) return true;
    return false;
}

size_t CoroutineRunner::RunningCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        if (!r->done) ++n;
    return n;
}

// Fixed-step and end-of-frame waits are settled first, since each belongs to one pass; the
// remaining kinds go on only in the update pass.
bool CoroutineRunner::Ready(RoutineState& s, Phase phase) const {
    if (s.done || s.running) return false;
    int64_t frame = Frame();
    switch (s.wait) {
        case WaitKind::FixedUpdate:
            return phase == Phase::Fixed && fixedSteps_ > s.frame;
        case WaitKind::EndOfFrame:
            return phase == Phase::EndOfFrame && frame >= s.frame;
        default:
            break;
    }
    if (phase != Phase::Update) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return frame >= s.frame;
        case WaitKind::Seconds:
            return frame >= s.frame && ScaledNow() + kTimeEpsilon >= s.until;
        case WaitKind::Realtime:
            return frame >= s.frame && RealNow() + kTimeEpsilon >= s.until;
        case WaitKind::Condition:
            // The frame test comes first, so the condition is not called in the frame that set it.
            // An empty condition counts as met.
            return frame >= s.frame && (!s.condition || s.condition() == s.conditionValue);
        case WaitKind::Routine:
            // Catches waiters whose target was stopped, as Finish resumes only those of a target
            // that ran to its end.
            return !s.awaited || s.awaited->done;
        default:
            return false;
    }
}

void CoroutineRunner::ResumePhase(Phase phase) {
    Phase previous = phase_;
    // Published so that SetWait can tell whether an end-of-frame wait was made during the
    // end-of-frame pass itself.
    phase_ = phase;
    // Holds back Sweep for the whole pass, so entries do not shift under the index.
    ++depth_;
    // Sequences started during this pass already ran their first step; they wait for the next pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (Ready(*s, phase)) Resume(s);
    }
    --depth_;
    phase_ = previous;
    if (depth_ == 0) Sweep();
}

void CoroutineRunner::ResumeFixedUpdate() {
    ++fixedSteps_;
    ResumePhase(Phase::Fixed);
}
void CoroutineRunner::ResumeUpdate() {
    ResumePhase(Phase::Update);
}
void CoroutineRunner::ResumeEndOfFrame() {
    ResumePhase(Phase::EndOfFrame);
}

void CoroutineRunner::Sweep() {
    if (!sweepWanted_ || depth_ != 0) return;
    sweepWanted_ = false;
    // Destroying a frame runs its locals' destructors, which may stop or start sequences: take the dead
    // ones out first, then free them.
    std::vector<std::shared_ptr<RoutineState>> dead;
    // The stable partition keeps the surviving sequences in start order, which is also the order
    // in which they are polled.
    auto it = std::stable_partition(routines_.begin(), routines_.end(),
                                    [](const std::shared_ptr<RoutineState>& r) { return !r->done; });
    dead.assign(std::make_move_iterator(it), std::make_move_iterator(routines_.end()));
    routines_.erase(it, routines_.end());
    // Stops made by the destructors only set sweepWanted_ while depth_ is raised; the call at the
    // end then collects what they left.
    ++depth_;
    for (auto& d : dead) {
        if (d->handle) {
            // The handle is emptied before the frame is destroyed, so nothing reached from the
            // destructors can destroy it a second time.
            auto h = std::exchange(d->handle, {});
            h.destroy();
        }
    }
    --depth_;
    if (sweepWanted_) Sweep();
}

// Everything is marked before anything is freed, so a destructor that asks HasRunning finds none
// of the old sequences. Sweep does nothing at a nonzero depth_, hence the temporary 0.
void CoroutineRunner::Clear() {
    for (auto& r : routines_)
        MarkStopped(r);
    int saved = depth_;
    depth_ = 0;
    sweepWanted_ = true;
    Sweep();
    depth_ = saved;
}

}  // namespace engine
