# Sourced by the scripts that make chroots: what is mounted in a tree, and how a tree with a
# root system inside is taken away without reaching through a mount into the machine's own
# files.

# Every mount point at or below $1, deepest first.
mounts_under() {
    awk -v root="$1" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/mounts | sort -r
}

unmount_all_under() {
    local point
    for point in $(mounts_under "$1"); do
        umount "$point" 2>/dev/null || umount --lazy "$point" || true
    done
}

# Removes a tree only when nothing is mounted inside it, and never crosses into another file
# system.
remove_tree() {
    [ -n "$1" ] && [ -d "$1" ] || return 0
    unmount_all_under "$1"
    if [ -n "$(mounts_under "$1")" ]; then
        echo "still mounted under $1; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}
