// Counts the syncs (fsync and fdatasync) of the process it is part of: a
// shared library that a benchmark links ahead of the C library, or that
// another program gets preloaded (LD_PRELOAD), which then writes its count
// to the file that LMX_BENCH_SYNC_OUT names when it ends.
#pragma once

extern "C" long BenchSyncs();
