"""`bake lineart IN.png OUT.png --radius R [--negate] [--build DIR]`: the
game's line-art filter on one canvas picture as it stands, through the
plandrel-lineart tool built beside the game."""
import argparse
import os
import subprocess
import sys
from pathlib import Path

STEP = "lineart"
ROOT = Path(__file__).resolve().parents[2]


def tool(build=None):
    build = Path(build or os.environ.get("PLANDREL_BINARY_DIR") or ROOT / "build")
    path = build / "plandrel-lineart"
    if not path.exists():
        raise SystemExit(f"bake: {path} is missing; build the target plandrel-lineart first")
    return path


def run(src, dst, radius, negate=False, build=None):
    cmd = [str(tool(build)), str(src), str(dst), "--radius", repr(float(radius))]
    if negate:
        cmd.append("--negate")
    subprocess.run(cmd, check=True, env=dict(os.environ, MAGICK_THREAD_LIMIT="1"))


def command(argv):
    parser = argparse.ArgumentParser(prog="bake lineart")
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--radius", type=float, required=True)
    parser.add_argument("--negate", action="store_true")
    parser.add_argument("--build", default=None)
    args = parser.parse_args(argv)
    try:
        run(args.input, args.output, args.radius, args.negate, args.build)
    except subprocess.CalledProcessError as error:
        return error.returncode
    return 0


COMMANDS = {"lineart": command}


def bake(ctx):
    # Nothing to bake on its own: the level step uses run().
    return None


if __name__ == "__main__":
    sys.exit(command(sys.argv[1:]))
