# Sourced by the package checks that run in a Debian 12 root of their own (buildd.sh,
# autopkgtest.sh): fresh_root DIR unpacks the base tarball of scripts/debian-base into DIR,
# gives it this machine's Debian sources and name server, links in the packages this machine
# has downloaded already, and mounts /proc, /sys and /dev there. The caller takes the mounts
# away (remove_tree of scripts/mounts.sh, in its EXIT trap) before anything is removed.
# Needs $repo (the repository) and a fail function.

fresh_root() {
    local root=$1 base fs
    base=$("$repo/scripts/debian-base") || fail "no Debian 12 base root to start from"
    mkdir -p "$root"
    tar -C "$root" -xzf "$base"
    # The base was made in a folder of mode 0700, which the tarball keeps as its root's mode: an
    # unprivileged user of the root could reach nothing.
    chmod 0755 "$root"
    "$repo/scripts/debian-sources" lines >"$root/etc/apt/sources.list"
    [ -s "$root/etc/apt/sources.list" ] || fail "no Debian 12 mirror in this machine's apt sources"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # Hard links, when on the same file system: apt takes them instead of downloading them,
    # after checking each against the mirror's index as it would a download.
    find /var/cache/apt/archives -maxdepth 1 -name '*.deb' \
        -exec cp -l -t "$root/var/cache/apt/archives" {} + 2>/dev/null || true
    for fs in proc sys dev; do
        mount --rbind "/$fs" "$root/$fs"
        mount --make-rslave "$root/$fs"
    done
}

# Runs a command in the root as root, with apt not asking anything.
in_root() {
    local root=$1
    shift
    chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
