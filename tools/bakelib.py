"""Shared pieces of the baker: paths and the incremental-build record."""
import hashlib
import json
import os
from pathlib import Path


class Context:
    """What a bake step gets: where sources are, where output goes, and a
    record of what each output was made from, so unchanged work is skipped."""

    def __init__(self, root: Path, out: Path, build: Path):
        self.root = root
        self.assets = root / "assets"
        self.out = out
        self.build = build
        self.cache = build / "bake-cache"
        self.out.mkdir(parents=True, exist_ok=True)
        self.cache.mkdir(parents=True, exist_ok=True)
        self._record_path = self.cache / "record.json"
        try:
            self._record = json.loads(self._record_path.read_text())
        except (OSError, ValueError):
            self._record = {}

    @staticmethod
    def fingerprint(inputs, extra=""):
        """A hash of the input files' contents (and any extra text such as the
        recipe's parameters)."""
        h = hashlib.sha256(extra.encode())
        for path in sorted(str(p) for p in inputs):
            h.update(path.encode())
            p = Path(path)
            if p.is_file():
                h.update(p.read_bytes())
        return h.hexdigest()

    def stale(self, key, outputs, inputs, extra=""):
        """True when any output is missing or the inputs changed since the last
        bake of `key`. Call done(key, ...) after writing the outputs."""
        fp = self.fingerprint(inputs, extra)
        if self._record.get(key) != fp:
            return True
        return not all(Path(o).exists() for o in outputs)

    def done(self, key, inputs, extra=""):
        self._record[key] = self.fingerprint(inputs, extra)

    def save(self):
        tmp = self._record_path.with_suffix(".tmp")
        tmp.write_text(json.dumps(self._record, indent=1, sort_keys=True))
        tmp.replace(self._record_path)


def worker_count(jobs):
    """Worker processes for a step's parallel work: half the machine (it is
    shared with compilers and tests), at most 8; PLANDREL_BAKE_JOBS overrides."""
    wanted = os.environ.get("PLANDREL_BAKE_JOBS")
    count = int(wanted) if wanted and wanted.isdigit() else min(8, max(1, (os.cpu_count() or 2) // 2))
    return max(1, min(count, jobs))


def link(path, target):
    """A relative symbolic link, replaced when it points elsewhere."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    rel = os.path.relpath(target, path.parent)
    if path.is_symlink() and os.readlink(path) == rel:
        return
    if path.exists() or path.is_symlink():
        path.unlink()
    path.symlink_to(rel)
