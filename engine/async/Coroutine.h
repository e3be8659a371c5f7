#pragma once
// Timed sequences: C++20 coroutines started on a component (`StartCoroutine(FadeCR())`), waiting on time,
// frames, conditions, other sequences or async operations. They run on the main thread inside the frame.
//
//   engine::Coroutine FadeCR() {
//       co_await engine::WaitForSeconds(0.3f);
//       while (busy) co_await engine::NextFrame();
//   }

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class CoroutineRunner;
struct RoutineState;

enum class WaitKind : uint8_t { None, Frame, Seconds, Realtime, EndOfFrame, FixedUpdate, Condition, Routine };

// A started sequence as seen from outside: compare, stop, await, or ask whether it still runs.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True when this refers to a started sequence (finished or not), like a non-null handle.
    explicit operator bool() const { return state_ != nullptr; }
    bool IsRunning() const;
    void Reset() { state_.reset(); }
    bool operator==(const CoroutineHandle& o) const { return state_ == o.state_; }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

    // `co_await handle` waits until that sequence ends (or is stopped).
    bool await_ready() const noexcept;
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

// Return type of every sequence function. Inert until handed to StartCoroutine (or awaited inside another
// sequence, which starts it on the same owner and waits for its end).
class [[nodiscard]] Coroutine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // `co_await nullptr` waits one frame; anything with IsDone() is polled each frame.
        template <class A>
        decltype(auto) await_transform(A&& a);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}

    // Where the message of an exception that ends a sequence goes (the engine log; stderr when unset).
    // The sequence ends there; its awaiting caller goes on.
    static void SetErrorSink(void (*sink)(std::string_view message));
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }

    bool IsValid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a not-yet-started sequence runs it as a nested sequence of the awaiting one.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    Handle h_;
};

struct Coroutine::NestedAwaiter {
    Coroutine child;
    CoroutineHandle started;
    bool await_ready() const noexcept { return !child.IsValid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Coroutine::NestedAwaiter Coroutine::operator co_await() && {
    return NestedAwaiter{std::move(*this), {}};
}

// Shared state of one started sequence; owned by the runner and by handles to it.
struct RoutineState {
    Coroutine::Handle handle;
    const void* owner = nullptr;
    uint64_t id = 0;
    bool done = false;     // finished or stopped: never resumed again
    bool running = false;  // on the call stack right now
    WaitKind wait = WaitKind::None;
    int64_t frame = 0;  // frame from which a frame-based wait may end
    double until = 0;   // time at which a seconds wait ends
    bool conditionValue = true;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::shared_ptr<RoutineState> nestedChild;  // stopped together with this one
};

// --- Awaitables -------------------------------------------------------------------------------------

namespace detail {
void SetWait(RoutineState* s, WaitKind kind, double amount);
void SetCondition(RoutineState* s, std::function<bool()> cond, bool expected);
bool SetAwaitRoutine(RoutineState* s, const std::shared_ptr<RoutineState>& target);
}  // namespace detail

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// One frame (the sequence resumes in the next frame's sequence phase).
struct NextFrame : WaitBase {
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h.promise().state, WaitKind::Frame, 1); }
};

// `n` frames (at least one).
struct WaitFrames : WaitBase {
    int frames;
    explicit WaitFrames(int n) : frames(n < 1 ? 1 : n) {}
    void await_suspend(Coroutine::Handle h) const {
        detail::SetWait(h.promise().state, WaitKind::Frame, frames);
    }
};

// Scaled seconds: frozen while the time scale is 0.
struct WaitForSeconds : WaitBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Coroutine::Handle h) const {
        detail::SetWait(h.promise().state, WaitKind::Seconds, seconds);
    }
};

// Unscaled real seconds: keeps running at time scale 0.
struct WaitForSecondsRealtime : WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Coroutine::Handle h) const {
        detail::SetWait(h.promise().state, WaitKind::Realtime, seconds);
    }
};

// After this frame's rendering.
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Coroutine::Handle h) const {
        detail::SetWait(h.promise().state, WaitKind::EndOfFrame, 0);
    }
};

// After the next fixed step (its FixedUpdate and physics).
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Coroutine::Handle h) const {
        detail::SetWait(h.promise().state, WaitKind::FixedUpdate, 0);
    }
};

// Polled once a frame in the sequence phase; an already-true condition does not wait.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return !pred || pred(); }
    void await_suspend(Coroutine::Handle h) {
        detail::SetCondition(h.promise().state, std::move(pred), true);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return !pred || !pred(); }
    void await_suspend(Coroutine::Handle h) {
        detail::SetCondition(h.promise().state, std::move(pred), false);
    }
    void await_resume() const noexcept {}
};

// Anything with `bool IsDone() const` (scene loads, file reads) can be awaited directly.
template <class T>
concept AsyncOperationLike = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};
template <class T>
concept AsyncOperationPtr = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
    {static_cast<bool>(t)};
};

template <class Holder>
struct OperationAwaiter {
    Holder op;  // a pointer-like to the operation, or the operation itself
    bool Done() const {
        if constexpr (AsyncOperationPtr<Holder>) {
            return !op || op->IsDone();
        } else {
            return op.IsDone();
        }
    }
    bool await_ready() const { return Done(); }
    void await_suspend(Coroutine::Handle h) {
        detail::SetCondition(
            h.promise().state, [this] { return Done(); }, true);
    }
    void await_resume() const noexcept {}
};

template <class A>
decltype(auto) Coroutine::promise_type::await_transform(A&& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return NextFrame{};
    } else if constexpr (AsyncOperationPtr<D>) {
        return OperationAwaiter<D>{std::forward<A>(a)};
    } else if constexpr (AsyncOperationLike<D> && std::is_lvalue_reference_v<A>) {
        return OperationAwaiter<const D*>{&a};
    } else if constexpr (AsyncOperationLike<D>) {
        return OperationAwaiter<D>{std::forward<A>(a)};
    } else {
        return std::forward<A>(a);
    }
}

template <class P>
bool CoroutineHandle::await_suspend(std::coroutine_handle<P> h) {
    return detail::SetAwaitRoutine(h.promise().state, state_);
}

// --- Runner ------------------------------------------------------------------------------------------

// Keeps every started sequence of a world and resumes them in the frame's phases.
class CoroutineRunner {
public:
    CoroutineRunner();
    ~CoroutineRunner();
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;

    // Runs the sequence synchronously up to its first wait. `owner` groups sequences for StopAll.
    CoroutineHandle Start(Coroutine routine, const void* owner);
    void Stop(const CoroutineHandle& handle);
    void StopAll(const void* owner);
    bool HasRunning(const void* owner) const;
    size_t RunningCount() const;

    void ResumeFixedUpdate();
    void ResumeUpdate();
    void ResumeEndOfFrame();
    // Frees every sequence (world teardown).
    void Clear();

    static CoroutineRunner* Current();
    static void SetCurrent(CoroutineRunner* runner);

private:
    enum class Phase { Idle, Fixed, Update, EndOfFrame };
    friend void detail::SetWait(RoutineState*, WaitKind, double);
    friend void detail::SetCondition(RoutineState*, std::function<bool()>, bool);
    friend bool detail::SetAwaitRoutine(RoutineState*, const std::shared_ptr<RoutineState>&);
    friend struct Coroutine::NestedAwaiter;

    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(const std::shared_ptr<RoutineState>& s);
    void MarkStopped(const std::shared_ptr<RoutineState>& s);
    bool Ready(RoutineState& s, Phase phase) const;
    void ResumePhase(Phase phase);
    void Sweep();
    int64_t Frame() const;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    uint64_t nextId_ = 1;
    int64_t fixedSteps_ = 0;
    int depth_ = 0;
    bool sweepWanted_ = false;
    Phase phase_ = Phase::Idle;
};

}  // namespace engine
