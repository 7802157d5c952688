"""What a running process costs, read from /proc: resident memory, CPU time in all and per thread."""
import os
import time

TICKS = os.sysconf("SC_CLK_TCK")
MAIN_THREAD = "main thread"


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def thread_count(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def process_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def thread_ticks(pid):
    """tid -> (name, user + system ticks)."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as stat:
                text = stat.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text.rsplit(")", 1)[1].split()
        threads[tid] = (name, int(fields[11]) + int(fields[12]))
    return threads


def measure_cpu(pid, seconds):
    """Percent of one core over `seconds`, in all and per thread name (highest first); the main thread
    under "main thread", as threads it starts take its name until they give themselves another."""
    before, total_before, start = thread_ticks(pid), process_ticks(pid), time.time()
    time.sleep(seconds)
    after, total_after, elapsed = thread_ticks(pid), process_ticks(pid), time.time() - start
    by_name = {}
    for tid, (name, ticks) in after.items():
        spent = ticks - before.get(tid, (name, 0))[1]
        name = MAIN_THREAD if tid == str(pid) else name
        by_name[name] = by_name.get(name, 0) + spent
    percent = lambda ticks: 100.0 * ticks / TICKS / elapsed  # noqa: E731
    return percent(total_after - total_before), sorted(
        ((percent(t), n) for n, t in by_name.items() if t > 0), reverse=True)


def print_threads(threads, limit=12):
    for share, name in threads[:limit]:
        print(f"    {share:6.1f} %  {name}")


def main_thread_away(pid, seconds):
    """Percent of `seconds` the main thread was not waiting in its event loop: running, or ready to run
    and waiting for a core (/proc's schedstat), and the running part alone."""
    def read():
        with open(f"/proc/{pid}/task/{pid}/schedstat") as schedstat:
            running, waiting = (int(field) for field in schedstat.read().split()[:2])
        return running, waiting
    (run_before, wait_before), start = read(), time.time()
    time.sleep(seconds)
    (run_after, wait_after), elapsed = read(), time.time() - start
    ran = (run_after - run_before) / 1e9 / elapsed
    waited = (wait_after - wait_before) / 1e9 / elapsed
    return 100.0 * (ran + waited), 100.0 * ran
