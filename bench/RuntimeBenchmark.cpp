// Cross-thread hand-off costs of the runtime kit, each beside a plain mutex + condition variable
// queue doing the same hand-off in the same run; `vs_peer` is our time per hand-off over the peer's.
#include "RunBenchmarks.h"

#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

using tessaroy::platform::Channel;
using tessaroy::platform::ChannelPolicy;
using tessaroy::platform::MainThread;
using tessaroy::platform::SerialExecutor;

namespace {

using Clock = std::chrono::steady_clock;
// A fixed count, since the peer loops run outside Google Benchmark's own iteration control. Both
// peer measurements divide their elapsed time by it.
constexpr int peerRoundTrips = 20000;

// The peer's hand-off queue. It is unbounded, so push never waits for a consumer, while pop blocks
// until there is an item. Items leave in the order they came.
template<class T>
class BlockingQueue {
public:
    void push(T value)
    {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(value));
        }
        // Notified after the lock is released, so the woken thread does not run straight into a
        // mutex still held here.
        ready_.notify_one();
    }

    T pop()
    {
        std::unique_lock lock(mutex_);
        // The predicate covers both a spurious wake-up and an item pushed before the wait began,
        // whose notification nobody heard.
        ready_.wait(lock, [this] { return !items_.empty(); });
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> items_;
};

double nanosecondsPer(Clock::duration elapsed, std::int64_t count)
{
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count())
        / static_cast<double>(count);
}

// Call this after the benchmark loop has ended, when state.iterations() holds the full count. With
// 1,500 ns for ours and 2,000 ns for the peer, `vs_peer` is 0.75; below 1 means ours is faster.
void reportAgainstPeer(benchmark::State& state, Clock::duration ours, double peerNs)
{
    const double oursNs = nanosecondsPer(ours, static_cast<std::int64_t>(state.iterations()));
    state.counters["ours_ns"] = oursNs;
    state.counters["peer_ns"] = peerNs;
    state.counters["vs_peer"] = oursNs / peerNs;
}

// Runs `driver` on the main thread's event loop until it has finished.
void runOnMainLoop(const std::function<QCoro::Task<>(bool*, QEventLoop*)>& driver)
{
    QEventLoop loop;
    bool done = false;
    auto task = driver(&done, &loop);
    // A driver that finishes without suspending has already called quit(), which does nothing to a
    // loop not yet running; exec() would then never return.
    if (!done)
        loop.exec();
}

double peerChannelRoundTripNs()
{
    BlockingQueue<int> ping;
    BlockingQueue<int> pong;
    std::thread echo([&] {
        while (true) {
            const int value = ping.pop();
            pong.push(value);
            if (value < 0)
                return;
        }
    });
    const auto start = Clock::now();
    for (int i = 0; i < peerRoundTrips; ++i) {
        ping.push(i);
        benchmark::DoNotOptimize(pong.pop());
    }
    const auto elapsed = Clock::now() - start;
    // A negative value ends the echo thread, which still sends it back before returning. The clock
    // has stopped by now, so the shutdown is not counted.
    ping.push(-1);
    pong.pop();
    echo.join();
    return nanosecondsPer(elapsed, peerRoundTrips);
}

// The channels are taken by value so that the coroutine's frame shares ownership of them across
// suspensions. An empty receive ends the loop, and the end is passed on to `pong`.
QCoro::Task<> echoLoop(std::shared_ptr<Channel<int>> ping, std::shared_ptr<Channel<int>> pong)
{
    while (auto value = co_await ping->receive())
        pong->send(*value);
    pong->finish();
}

// One value from the main thread to an executor and back, per iteration.
void ChannelRoundTrip(benchmark::State& state)
{
    const auto policy = state.range(0) == 0 ? ChannelPolicy::fifo : ChannelPolicy::newestOnly;
    const double peerNs = peerChannelRoundTripNs();
    auto ping = std::make_shared<Channel<int>>(policy);
    auto pong = std::make_shared<Channel<int>>(policy);
    SerialExecutor echo(QStringLiteral("bench.echo"));
    echo.post([ping, pong] { echoLoop(ping, pong); });

    Clock::duration ours {};
    runOnMainLoop([&](bool* done, QEventLoop* loop) -> QCoro::Task<> {
        // The coroutine is a lambda without captures that gets everything as parameters.
        // Parameters are copied into the coroutine's frame, whereas captures would stay in this
        // temporary closure, which is gone once the coroutine first suspends and returns.
        return [](benchmark::State* state, std::shared_ptr<Channel<int>> ping,
                   std::shared_ptr<Channel<int>> pong, Clock::duration* ours, bool* done,
                   QEventLoop* loop) -> QCoro::Task<> {
            const auto start = Clock::now();
            int sent = 0;
            for (auto _ : *state) {
                // The next value goes out only after the last has come back, so one value is in
                // flight at a time under either policy.
                ping->send(sent++);
                benchmark::DoNotOptimize(co_await pong->receive());
            }
            *ours = Clock::now() - start;
            *done = true;
            loop->quit();
        }(&state, ping, pong, &ours, done, loop);
    });
    ping->finish();
    reportAgainstPeer(state, ours, peerNs);
    state.SetLabel(policy == ChannelPolicy::fifo ? "fifo" : "newestOnly");
}

// A thread that runs `action` each time the main thread asks, so both sides of a comparison pay
// the same wake-up of the posting thread.
class Relay {
public:
    explicit Relay(std::function<void()> action)
        : action_(std::move(action))
        , thread_([this] { loop(); })
    {
    }

    // Requests still waiting are dropped, but an action already running is completed before join()
    // returns. What the action refers to must therefore outlive the relay.
    ~Relay()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void request()
    {
        {
            std::lock_guard lock(mutex_);
            // Counted rather than flagged: two requests made before the thread wakes still run the
            // action twice.
            ++requests_;
        }
        wake_.notify_one();
    }

private:
    void loop()
    {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || requests_ > 0; });
            if (stopping_)
                return;
            --requests_;
            // The action runs unlocked, so request() need not wait for it to finish.
            lock.unlock();
            action_();
            lock.lock();
        }
    }

    std::function<void()> action_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int requests_ = 0;
    bool stopping_ = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the condition and the counters above.
    std::thread thread_;
};

double peerDispatchNs()
{
    BlockingQueue<std::function<void()>> mainQueue;
    int ran = 0;
    // Declared after the queue and the counter its action uses, so it is destroyed, and its thread
    // joined, before them.
    Relay relay([&] { mainQueue.push([&ran] { ++ran; }); });
    const auto start = Clock::now();
    for (int i = 0; i < peerRoundTrips; ++i) {
        relay.request();
        // The popped function runs on this thread, so `ran` needs no synchronisation.
        mainQueue.pop()();
    }
    const auto elapsed = Clock::now() - start;
    benchmark::DoNotOptimize(ran);
    return nanosecondsPer(elapsed, peerRoundTrips);
}

// Work posted from another thread until it has run on the main thread, per iteration.
void MainThreadDispatch(benchmark::State& state)
{
    const double peerNs = peerDispatchNs();
    std::atomic<int> ran = 0;
    Relay relay([&] { MainThread::post([&ran] { ran.fetch_add(1, std::memory_order_relaxed); }); });
    int expected = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        relay.request();
        ++expected;
        // Processing can return after an unrelated event, so the count decides when this
        // iteration's work has run.
        while (ran.load(std::memory_order_relaxed) != expected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    reportAgainstPeer(state, Clock::now() - start, peerNs);
}

} // namespace

// Argument 0 selects fifo, 1 newestOnly. Real time is used because this thread's CPU time would
// leave out the waits for the other thread.
BENCHMARK(ChannelRoundTrip)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(MainThreadDispatch)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
