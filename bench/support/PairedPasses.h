#pragma once

#include <benchmark/benchmark.h>
#include <ctime>
#include <type_traits>
#include <utility>

// A figure of orvix and its bare baseline taken in the same iterations: each iteration runs
// the orvix pass and the bare pass one after the other (which goes first alternates), each
// timed on a CPU clock, so a load of the machine that comes and goes weighs on both alike and
// other processes' use of the processor does not count (the wall clock only where the wait
// spans other processes, such as a test peer's). Reported as the counters "orvix" and "bare"
// (milliseconds per iteration); bench/run-all divides them repetition by repetition. Work
// outside run() (setting up, tidying up), and a pass's preparation, is not counted.
class PairedPasses
{
public:
    // The thread's CPU time, the whole process's (where the pass's work spreads over
    // threads, or is measured over a time of the event loop), or the wall clock.
    enum class Clock { Thread, Process, Wall };

    // orvixFirst: which pass the first iteration runs first (a benchmark of one iteration
    // alternates it from one repetition to the next).
    explicit PairedPasses(benchmark::State &state, Clock clock = Clock::Thread,
                          bool orvixFirst = true)
        : m_state(state)
        , m_clock(clock == Clock::Thread    ? CLOCK_THREAD_CPUTIME_ID
                  : clock == Clock::Process ? CLOCK_PROCESS_CPUTIME_ID
                                            : CLOCK_MONOTONIC)
        , m_orvixFirst(orvixFirst)
    {}

    ~PairedPasses()
    {
        m_state.counters["orvix"] = perIteration(m_orvixNs);
        m_state.counters["bare"] = perIteration(m_bareNs);
    }

    template <typename Orvix, typename Bare> void run(Orvix &&orvix, Bare &&bare)
    {
        run([] {}, orvix, [] {}, bare);
    }

    // The same, each pass right after its own preparation, which is not timed (what only
    // that pass may have alive, made and settled).
    template <typename PrepareOrvix, typename Orvix, typename PrepareBare, typename Bare>
    void run(PrepareOrvix &&prepareOrvix, Orvix &&orvix, PrepareBare &&prepareBare, Bare &&bare)
    {
        const auto orvixSide = [&] {
            prepareOrvix();
            m_orvixNs += timed(orvix);
        };
        const auto bareSide = [&] {
            prepareBare();
            m_bareNs += timed(bare);
        };
        if (m_orvixFirst) {
            orvixSide();
            bareSide();
        } else {
            bareSide();
            orvixSide();
        }
        m_orvixFirst = !m_orvixFirst;
    }

private:
    // A pass that returns a number has timed itself: its nanoseconds.
    template <typename Pass> double timed(Pass &&pass) const
    {
        if constexpr (std::is_arithmetic_v<std::invoke_result_t<Pass>>) {
            return double(pass());
        } else {
            const double start = nowNs();
            pass();
            return nowNs() - start;
        }
    }

    double nowNs() const
    {
        timespec now{};
        clock_gettime(m_clock, &now);
        return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    }

    benchmark::Counter perIteration(double ns) const
    {
        return benchmark::Counter(ns / 1e6, benchmark::Counter::kAvgIterations);
    }

    benchmark::State &m_state;
    clockid_t m_clock;
    double m_orvixNs = 0;
    double m_bareNs = 0;
    bool m_orvixFirst;
};
