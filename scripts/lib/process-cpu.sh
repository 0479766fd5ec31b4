# Sourced by the benchmarks that measure a program's CPU.
#
# process_ns PID: the run time in nanoseconds of all threads of the process, from
# the scheduler's own accounting (/proc/<pid>/task/*/schedstat): exact, where the
# clock-tick counts of /proc/<pid>/stat sample in steps of 10 ms and cannot tell
# apart costs of a few tenths of a percent.
process_ns() {
    local total=0 run rest task
    for task in /proc/"$1"/task/*/schedstat; do
        { read -r run rest <"$task"; } 2>/dev/null || continue
        total=$((total + run))
    done
    echo "$total"
}
