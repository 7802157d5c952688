"""A busy loop on every core, for the soaks that measure the show on a loaded machine."""
import contextlib
import multiprocessing
import os


def _spin():
    while True:
        pass


@contextlib.contextmanager
def busy_cores(enabled=True):
    """While the block runs, one busy process per core (none when not `enabled`)."""
    burners = [multiprocessing.Process(target=_spin, daemon=True) for _ in range(os.cpu_count() or 1)] \
        if enabled else []
    for burner in burners:
        burner.start()
    try:
        yield
    finally:
        for burner in burners:
            burner.terminate()
        for burner in burners:
            burner.join()
