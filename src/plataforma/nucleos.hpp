#pragma once
// How many processors the program may use: the compute threads and the task pool are counted
// from it, so that a program given two cores of a large machine does not put a dozen busy
// threads beside the window's.
#include <filesystem>
#include <optional>

namespace vuro {

// The cores given to the process, at least 1: those its affinity allows (`sched_getaffinity`;
// the process's affinity mask on Windows), fewer when a quota caps its processor time (a
// cgroup's `cpu.max` or `cpu.cfs_quota_us`; a job's CPU rate on Windows), the quota rounded up.
unsigned nucleos_dados();

#ifndef _WIN32
// The cores a cgroup's quota allows, the tightest of the process's cgroup and those above it
// (version 2 and version 1's `cpu` controller): `cgroup` is what /proc/self/cgroup holds for
// the process, `montagens` what /proc/self/mountinfo holds. Nothing when no quota is set.
std::optional<unsigned> nucleos_da_cota(const std::filesystem::path& cgroup,
                                        const std::filesystem::path& montagens);
#endif

}  // namespace vuro
