# Sourced by the benchmarks: the CPU time the kernel charged a process, or a
# process and its live descendants, in nanoseconds.
#
# process_ns PID, tree_ns PID
# Run time in nanoseconds of all threads of a process, from the scheduler's own
# accounting: exact, where the clock-tick counts of /proc/<pid>/stat sample in
# steps of 10 ms and cannot tell apart costs of a few tenths of a percent.
process_ns() {
    local total=0 run rest task
    for task in /proc/"$1"/task/*/schedstat; do
        { read -r run rest <"$task"; } 2>/dev/null || continue
        total=$((total + run))
    done
    echo "$total"
}

# The run time of a process and of every live descendant (a descendant that has
# already ended is not counted).
tree_ns() {
    local top=$1 stat rest pid total=0
    local -A parent_of=() cpu_of=()
    for stat in /proc/[0-9]*/stat; do
        pid=${stat#/proc/}
        pid=${pid%/stat}
        # The command name is in parentheses and may hold spaces: the fields
        # after the last ")" start with the state, field 3.
        { read -r rest <"$stat"; } 2>/dev/null || continue
        rest=${rest##*) }
        local -a f
        read -ra f <<<"$rest"
        parent_of[$pid]=${f[1]}
        cpu_of[$pid]=$(process_ns "$pid")
    done
    local -a queue=("$top")
    while [ ${#queue[@]} -gt 0 ]; do
        pid=${queue[0]}
        queue=("${queue[@]:1}")
        [ -n "${cpu_of[$pid]:-}" ] || continue
        total=$((total + cpu_of[$pid]))
        for child in "${!parent_of[@]}"; do
            [ "${parent_of[$child]}" = "$pid" ] && queue+=("$child")
        done
    done
    echo "$total"
}
