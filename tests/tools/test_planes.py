"""The plane layouts: the same pieces in all five, the whole picture covered,
and in the solved pose every piece shows the picture where the finished
picture shows it, checked here with the camera's own matrices (perspective,
look-at, node transforms) rather than the layout tool's shortcuts."""
import math
import plistlib
import unittest

import numpy as np

from bundle import BUNDLE, planegeom

MAX_TILT = 5.0
MAX_ERROR_TEXELS = 0.55      # lines are dilated by a pixel when compared
DEVICES = {
    # window, container depth, group scale, piece scale, finished picture scale
    "tablet": ((1024, 768), -330.0, 1.54, 1.0, 1.0),
    "phone": ((480, 320), -220.0, 1.737, 0.5, 0.45),
    "phone-568": ((568, 320), -220.0, 1.737, 0.5, 0.45),
}
PICTURE = (1024.0, 768.0)


def translate(x, y, z):
    m = np.eye(4)
    m[:3, 3] = (x, y, z)
    return m


def scale(x, y, z):
    return np.diag([x, y, z, 1.0])


def rotate(angle, x, y, z):
    """glRotatef."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    axis = np.array([x, y, z], float)
    axis /= np.linalg.norm(axis)
    x, y, z = axis
    r = np.array([[x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s],
                  [y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s],
                  [x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c]])
    m = np.eye(4)
    m[:3, :3] = r
    return m


def perspective(fovy, aspect, near, far):
    f = 1.0 / math.tan(math.radians(fovy) / 2)
    return np.array([[f / aspect, 0, 0, 0], [0, f, 0, 0],
                     [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)], [0, 0, -1, 0]])


def look_at(eye, centre, up):
    f = np.subtract(centre, eye)
    f /= np.linalg.norm(f)
    s = np.cross(f, up)
    s /= np.linalg.norm(s)
    u = np.cross(s, f)
    m = np.eye(4)
    m[0, :3], m[1, :3], m[2, :3] = s, u, -f
    return m @ translate(*(-np.asarray(eye, float)))


class Camera:
    def __init__(self, device):
        (w, h), self.depth, self.group, self.piece, self.final = DEVICES[device]
        self.w, self.h = w, h
        eye = (h / 2) / math.tan(math.radians(30))
        self.view_proj = perspective(60, w / h, 0.5, 2500) @ look_at((w / 2, h / 2, eye), (w / 2, h / 2, 0), (0, 1, 0))

    def to_screen(self, model, points):
        pts = np.c_[points, np.ones(len(points))] @ (self.view_proj @ model).T
        ndc = pts[:, :2] / pts[:, 3:4]
        return np.c_[(ndc[:, 0] + 1) * self.w / 2, (ndc[:, 1] + 1) * self.h / 2]

    def piece_model(self, plane):
        """Container, solved group, piece, sprite, as the nodes stack them."""
        k = self.piece
        p, r = plane["position"], plane["rotation"]
        rot3d = (-r["x"], r["y"], r["z"])
        node = (translate(p["x"] * k, -p["y"] * k, -p["z"] * k)
                @ rotate(-rot3d[1], 0, 1, 0) @ rotate(-rot3d[0], 1, 0, 0) @ rotate(-rot3d[2], 0, 0, 1))
        return translate(self.w / 2, self.h / 2, self.depth) @ scale(self.group, self.group, 1) @ node @ scale(k, k, 1)

    def final_model(self):
        # Centred at depth 20 with its scale; anchor in the middle of the picture.
        return (translate(self.w / 2, self.h / 2, 20) @ scale(self.final, self.final, 1)
                @ translate(-PICTURE[0] / 2, -PICTURE[1] / 2, 0))

    def uv_on_screen(self, uv):
        """Where the finished picture draws texture point uv (v down)."""
        pts = np.c_[uv[:, 0] * PICTURE[0], (1 - uv[:, 1]) * PICTURE[1], np.zeros(len(uv))]
        return self.to_screen(self.final_model(), pts)

    def texel_size(self):
        left, right = self.uv_on_screen(np.array([[0.0, 0.5], [1.0, 0.5]]))
        return (right[0] - left[0]) / PICTURE[0]


def load_layouts():
    layouts = []
    for i in range(1, 6):
        with open(BUNDLE / f"planes_0{i}.plist", "rb") as f:
            layouts.append(plistlib.load(f)["planes"])
    return layouts


def shown_uv(plane, st):
    """Texture coordinates the GPU gives plane points st (s right, t down):
    two triangles, each textured affinely across the plane."""
    tl, tr, br, bl = (np.array([v["x"], v["y"]]) for v in plane["vertices"][:4])
    s, t = st[:, :1], st[:, 1:]
    return np.where(s + t <= 1, tl + s * (tr - tl) + t * (bl - tl),
                    br + (1 - s) * (bl - br) + (1 - t) * (tr - br))


class PlaneLayouts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.layouts = load_layouts()

    def test_keys_and_ids(self):
        ids = [sorted(int(p["id"]) for p in layout) for layout in self.layouts]
        for layout_ids in ids:
            self.assertEqual(layout_ids, ids[0], "the same piece ids in every layout")
            self.assertEqual(len(set(layout_ids)), len(layout_ids))
        for layout in self.layouts:
            for plane in layout:
                self.assertGreater(plane["size"], 0)
                self.assertEqual(set(plane["position"]), {"x", "y", "z"})
                self.assertEqual(set(plane["rotation"]), {"x", "y", "z"})
                self.assertGreaterEqual(len(plane["vertices"]), 4)

    def test_layouts_differ_in_depth_and_angle(self):
        for layout in self.layouts:
            depths = [p["position"]["z"] for p in layout]
            spins = [p["rotation"]["z"] for p in layout]
            self.assertGreater(max(depths) - min(depths), 100)
            self.assertGreater(max(spins) - min(spins), 90)
            tilts = [max(abs(p["rotation"]["x"]), abs(p["rotation"]["y"])) for p in layout]
            self.assertLessEqual(max(tilts), MAX_TILT)
            self.assertGreater(max(tilts), 0.0)
        positions = [tuple(round(p["position"]["x"]) for p in sorted(l, key=lambda p: p["id"])) for l in self.layouts]
        self.assertEqual(len(set(positions)), 5, "five different layouts")

    def test_solved_pose_reproduces_the_picture(self):
        g = np.linspace(0, 1, 11)
        s, t = np.meshgrid(g, g)
        st = np.c_[s.ravel(), t.ravel()]
        for device in DEVICES:
            cam = Camera(device)
            texel = cam.texel_size()
            for n, layout in enumerate(self.layouts, 1):
                worst = 0.0
                for plane in layout:
                    size = plane["size"]
                    local = np.c_[(st[:, 0] - 0.5) * size, (0.5 - st[:, 1]) * size, np.zeros(len(st))]
                    on_piece = cam.to_screen(cam.piece_model(plane), local)
                    in_picture = cam.uv_on_screen(shown_uv(plane, st))
                    worst = max(worst, float(np.max(np.linalg.norm(on_piece - in_picture, axis=1))) / texel)
                with self.subTest(device=device, layout=n):
                    self.assertLess(worst, MAX_ERROR_TEXELS)

    def test_pieces_cover_the_whole_picture(self):
        for device in DEVICES:
            for n, layout in enumerate(self.layouts, 1):
                with self.subTest(device=device, layout=n):
                    gaps = planegeom.coverage_gaps(layout, device, step=4.0)
                    self.assertEqual(len(gaps), 0, f"{len(gaps)} points uncovered, e.g. {gaps[:3]}")

    def test_layout_tool_agrees_with_the_camera(self):
        """The expected screen positions offered to render tests are the camera's."""
        layout = self.layouts[0]
        for profile, device in (("tablet", "tablet"), ("phone-retina", "phone")):
            cam = Camera(device)
            expected = planegeom.expected_screen(layout, profile)
            for plane, piece in zip(layout, expected["pieces"]):
                h = plane["size"] / 2
                corners = np.array([[-h, h, 0], [h, h, 0], [h, -h, 0], [-h, -h, 0]])
                np.testing.assert_allclose(piece["corners"], cam.to_screen(cam.piece_model(plane), corners),
                                           atol=1e-6)


if __name__ == "__main__":
    unittest.main()
