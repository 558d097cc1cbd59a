// Running a program as a user without privileges, for what a folder the user cannot write does:
// root writes wherever it likes, so as root the program runs as nobody (setpriv) over a tree
// handed to nobody; as anyone else it runs as that user, whom a folder without write permission
// already stops.
import { chmodSync, lchownSync, lstatSync, readdirSync, rmSync } from 'node:fs';
import path from 'node:path';

const NINGUEM = 65534;
const COMO_ROOT = typeof process.getuid === 'function' && process.getuid() === 0;

// What goes before a program's command line to run it unprivileged.
export function semPrivilegios() {
  return COMO_ROOT ? ['setpriv', `--reuid=${NINGUEM}`, `--regid=${NINGUEM}`, '--clear-groups', '--'] : [];
}

// Hands `raiz` and everything below it to the user the program runs as.
export function entregar(raiz) {
  if (!COMO_ROOT) return;
  lchownSync(raiz, NINGUEM, NINGUEM);
  if (!lstatSync(raiz).isDirectory()) return;
  for (const nome of readdirSync(raiz)) entregar(path.join(raiz, nome));
}

// Removes a tree whose folders a test made read-only: a user who is not root needs them writable
// again to delete what they hold.
export function apagar(raiz) {
  const liberar = (pasta) => {
    const info = lstatSync(pasta, { throwIfNoEntry: false });
    if (!info?.isDirectory()) return;
    chmodSync(pasta, 0o755);
    for (const nome of readdirSync(pasta)) liberar(path.join(pasta, nome));
  };
  liberar(raiz);
  rmSync(raiz, { recursive: true, force: true });
}
