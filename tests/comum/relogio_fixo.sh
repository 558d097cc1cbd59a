#!/bin/sh
# Runs a program with the computer's clock set to a given moment (as `date -d` reads it, in the
# zone of TZ) and running on from there, through libfaketime itself:
#   relogio_fixo.sh '2026-12-16 12:00:00' programa [argumentos...]
# Not the faketime command: it names a semaphore in /dev/shm after its own pid and refuses to
# start when one of that name is already there. A killed run leaves its own behind, and
# libfaketime inside a program run as another user, unable to open the command's, makes one
# that nobody removes; a later run that happens to get the same pid then fails. libfaketime
# alone takes such leftovers in its stride.
set -eu
alvo=$(date -d "$1" +%s)
shift
if ! ls /usr/lib/*/faketime/libfaketime.so.1 >/dev/null 2>&1; then
  echo "relogio_fixo.sh: libfaketime.so.1 não encontrada" >&2
  exit 127
fi
# ld.so puts the library folder of the program's own architecture in place of $LIB.
biblioteca='/usr/$LIB/faketime/libfaketime.so.1'
# An offset from the real clock, as the faketime command gives it: a moment given as an absolute
# date would be read in whatever zone the program sets for itself.
diferenca=$((alvo - $(date +%s)))
[ "$diferenca" -ge 0 ] && diferenca="+$diferenca"
# libfaketime keeps a semaphore and a block of shared memory named after the pid of the first
# process that loads it, and leaves them behind: the program runs under a pid known here, so that
# they are removed when it ends.
arquivo_pid=$(mktemp)
estado=0
LD_PRELOAD="$biblioteca${LD_PRELOAD:+ $LD_PRELOAD}" FAKETIME="$diferenca" \
  sh -c 'echo $$ >"$0"; exec "$@"' "$arquivo_pid" "$@" || estado=$?
pid=$(cat "$arquivo_pid")
rm -f "$arquivo_pid" "/dev/shm/sem.faketime_sem_$pid" "/dev/shm/faketime_shm_$pid"
exit "$estado"
