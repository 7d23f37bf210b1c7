"""A player who wins the level on screen: reads the picture's pose from the
scene dumps and turns it straight with one-finger drags and two-finger
twists, in Normal through the turn marker's handle once it shows (the way
tests/play/LevelWinRobotTest.cpp plays)."""
import math

from game_robot import find_first

# Level states.
PLAYING, COMPLETED = 201, 202
# Normal: the rotate hint needs a spin of 60 degrees or more.
HINT_SPIN_DEGREES = 60
# Normal tolerances (degrees): tilt and spin.
NORMAL_TILT, NORMAL_SPIN = 4.2, 20
# The turn per point of drag (tablet / phone) at the default speed.
TABLET_FACTOR, PHONE_FACTOR = 0.02, 0.036
# 0.9^75: the easing of a turn has all but finished.
SETTLE_FRAMES = 75
# Frames the robot may spend in a level, and waiting for the turn marker
# (the tutorial's two-finger level has one that never comes up).
LEVEL_BUDGET = 30000
MARKER_PATIENCE = 300


def pose(group):
    """Tilt and spin of the picture, degrees, from the group's matrix and its in-plane turn."""
    m = group["state"]["matrix"]
    a = math.radians(group["state"]["rotation2D"])
    c, s = math.cos(a), math.sin(a)
    nx, ny = c * m[8] - s * m[9], s * m[8] + c * m[9]
    nz = max(-1.0, min(1.0, m[10]))
    tilt = math.degrees(math.acos(nz))
    spin = math.degrees(math.atan2(s * m[0] + c * m[1], s * m[4] + c * m[5]))
    return nx, ny, tilt, spin


class LevelRobot:
    def __init__(self, game, width, height, tablet):
        self.game, self.w, self.h = game, width, height
        self.factor = TABLET_FACTOR if tablet else PHONE_FACTOR
        self.frames = 0
        self.marker_spins = 0

    def run(self, frames):
        self.game.send("wait %d" % frames)
        self.frames += frames

    def centre(self):
        return self.w / 2, self.h / 2

    def drag(self, dx, dy):
        cx, cy = self.centre()
        sx, sy = cx - dx / 2, cy - dy / 2
        lines = ["down 0 %.2f %.2f" % (sx, sy), "wait 1"]
        for i in range(1, 6):
            lines += ["move 0 %.2f %.2f" % (sx + dx * i / 5, sy + dy * i / 5), "wait 1"]
        lines.append("up 0 %.2f %.2f" % (sx + dx, sy + dy))
        self.game.send(*lines)
        self.run(SETTLE_FRAMES)

    def twist(self, a):
        """Two fingers mirrored about the centre, turned by `a` radians."""
        cx, cy = self.centre()
        r = 0.25 * self.h

        def finger(angle, sign):
            return cx + math.cos(angle) * r * sign, cy + math.sin(angle) * r * sign
        lines = ["down 0 %.2f %.2f" % finger(0, 1), "down 1 %.2f %.2f" % finger(0, -1), "wait 1"]
        for i in range(1, 5):
            angle = a * i / 4
            lines += ["move 0 %.2f %.2f" % finger(angle, 1), "move 1 %.2f %.2f" % finger(angle, -1), "wait 1"]
        lines += ["up 0 %.2f %.2f" % finger(a, 1), "up 1 %.2f %.2f" % finger(a, -1)]
        self.game.send(*lines)
        self.run(SETTLE_FRAMES)

    def spin_from_marker(self, handle, a):
        """One finger from the marker's handle, round the centre."""
        self.marker_spins += 1
        cx, cy = self.centre()
        rx, ry = handle[0] - cx, handle[1] - cy
        r, start = math.hypot(rx, ry), math.atan2(ry, rx)
        lines = ["down 0 %.2f %.2f" % tuple(handle), "wait 1"]
        p = handle
        for i in range(1, 5):
            angle = start + a * i / 4
            p = (cx + math.cos(angle) * r, cy + math.sin(angle) * r)
            lines += ["move 0 %.2f %.2f" % p, "wait 1"]
        lines.append("up 0 %.2f %.2f" % p)
        self.game.send(*lines)
        self.run(SETTLE_FRAMES)

    def win(self, each=None):
        """Plays until the level is won: the won scene, or None. `each(scene)`
        sees every dump on the way (the tutorial's steps come and go)."""
        self.frames = 0
        waited = 0
        while self.frames < LEVEL_BUDGET:
            scene = self.game.dump()
            level = find_first(scene["root"], "GameLevel")
            if level is None:
                return None
            if each:
                each(scene)
            if level["state"].get("state") == COMPLETED:
                return scene
            group = find_first(level, "Plandrel")
            if group is None:
                self.run(10)
                continue
            marker = find_first(level, "HUDHintTop")
            marker_up = marker is not None and marker["state"].get("isCurrentlyVisible", False)
            nx, ny, tilt, spin = pose(group)
            if (marker is not None and self.marker_spins == 0 and not marker_up and abs(spin) < HINT_SPIN_DEGREES
                    and waited < MARKER_PATIENCE):
                # Turned too little for the hint: turn it away first, so the marker's spin straightens it.
                self.twist(math.radians(-100 if spin >= 0 else 100))
                continue
            if tilt > 0.3 * NORMAL_TILT:
                kx, ky = ny, -nx
                length = math.hypot(kx, ky)
                if length < 1e-6:
                    kx, ky, length = 1.0, 0.0, 1.0
                points = min(tilt / (10 * self.factor), 0.4 * self.w)
                self.drag(ky / length * points, kx / length * points)
                continue
            a = math.radians(spin)
            if marker_up:
                self.spin_from_marker(marker["state"]["hintPosition"], a)
                continue
            if marker is not None and self.marker_spins == 0 and waited < MARKER_PATIENCE:
                self.run(10)  # near the pose, turned: the rotate hint comes
                waited += 10
                continue
            if abs(spin) > 0.3 * NORMAL_SPIN:
                self.twist(max(-2.5, min(2.5, a)))
                continue
            self.run(10)  # in place: hold still
        return None
