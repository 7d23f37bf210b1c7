"""Geometry of the plane layouts: where the game's camera shows a piece in the
solved pose, and the layouts themselves, made so that every piece shows the
part of the level picture that the finished picture shows at the same spot.

Conventions (those of the level layer and the puzzle model):
- A plane of the file at position (x, y, z) with rotation (rx, ry, rz) is
  placed at (x, -y, -z) with rotation3D (-rx, ry, rz); a node turns by
  -rotation3D.y about Y, then -rotation3D.x about X, then -rotation3D.z about
  Z (applied in that order after its translation), so the piece's matrix is
  T(x, -y, -z) . Ry(-ry) . Rx(rx) . Rz(-rz); rotations are right-handed
  (as glRotatef).
- The piece's sprite is a square of side "size" centred on the piece (scaled
  0.5 on phones, where positions and depths are halved too); its corners are
  top-left, top-right, bottom-right, bottom-left, with y up.
- Groups sit at the container's origin; the solved group is the identity,
  scaled (s, s, 1). The container is at the window centre at depth -330
  (tablet) or -220 (phone).
- The finished picture is centred in the window at depth 20 with scale 1
  (tablet) or 0.45 of the 1024 x 768 picture (phone; 0.9 of the retina
  picture, the same size in points).
- Camera: field of view 60 degrees, eye on the window centre at
  (H / 2) / tan 30 degrees, looking down -z, so z = 0 is one point a pixel.
- Texture coordinates: u from the picture's left edge (0) to its right (1),
  v from its top (0) to its bottom (1).
"""
import math

import numpy as np

PICTURE = (1024.0, 768.0)        # the level picture, pixels of the plain file
FINAL_DEPTH = 20.0
PIECE_COUNT = 24
LAYOUT_COUNT = 5
MAX_DRIFT_TEXELS = 0.5           # perspective-correct interpolation error allowed
MAX_TILT_DEGREES = 5.0

DEVICES = {
    "tablet": {"window": (1024.0, 768.0), "container_depth": -330.0, "group_scale": 1.54,
               "piece_scale": 1.0, "final_scale": 1.0},
    "phone": {"window": (480.0, 320.0), "container_depth": -220.0, "group_scale": 1.737,
              "piece_scale": 0.5, "final_scale": 0.45},
    "phone-568": {"window": (568.0, 320.0), "container_depth": -220.0, "group_scale": 1.737,
                  "piece_scale": 0.5, "final_scale": 0.45},
}
PROFILE_DEVICE = {"tablet": "tablet", "tablet-retina": "tablet", "phone": "phone",
                  "phone-retina": "phone", "phone-568": "phone-568"}


def eye_distance(device):
    return (DEVICES[device]["window"][1] / 2.0) / math.tan(math.radians(30.0))


def rot_x(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def rot_y(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rot_z(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def piece_rotation(plane):
    rx, ry, rz = plane["rotation"]["x"], plane["rotation"]["y"], plane["rotation"]["z"]
    return rot_y(-ry) @ rot_x(rx) @ rot_z(-rz)


def corner_offsets(size):
    h = size / 2.0
    return np.array([[-h, h, 0.0], [h, h, 0.0], [h, -h, 0.0], [-h, -h, 0.0]])


def plane_points_world(plane, local, device):
    """World positions (window points, depth) of points given in the sprite's
    own space (x, y, 0), in the solved pose."""
    d = DEVICES[device]
    k = d["piece_scale"]
    pos = np.array([plane["position"]["x"], -plane["position"]["y"], -plane["position"]["z"]]) * k
    inner = (np.asarray(local, float) * k) @ piece_rotation(plane).T + pos
    scale = np.array([d["group_scale"], d["group_scale"], 1.0])
    cx, cy = d["window"][0] / 2.0, d["window"][1] / 2.0
    return inner * scale + np.array([cx, cy, d["container_depth"]])


def project(world, device):
    """Window points (origin bottom-left) of world points."""
    d = DEVICES[device]
    ze = eye_distance(device)
    cx, cy = d["window"][0] / 2.0, d["window"][1] / 2.0
    w = np.asarray(world, float)
    f = ze / (ze - w[..., 2])
    return np.stack([cx + (w[..., 0] - cx) * f, cy + (w[..., 1] - cy) * f], axis=-1)


def final_image_rect(device):
    """Where the finished picture lies on screen: left, bottom, width, height."""
    d = DEVICES[device]
    ze = eye_distance(device)
    f = ze / (ze - FINAL_DEPTH)
    w, h = PICTURE[0] * d["final_scale"] * f, PICTURE[1] * d["final_scale"] * f
    cx, cy = d["window"][0] / 2.0, d["window"][1] / 2.0
    return (cx - w / 2, cy - h / 2, w, h)


def screen_to_uv(screen, device):
    left, bottom, w, h = final_image_rect(device)
    s = np.asarray(screen, float)
    return np.stack([(s[..., 0] - left) / w, 1.0 - (s[..., 1] - bottom) / h], axis=-1)


def uv_to_screen(uv, device):
    left, bottom, w, h = final_image_rect(device)
    t = np.asarray(uv, float)
    return np.stack([left + t[..., 0] * w, bottom + (1.0 - t[..., 1]) * h], axis=-1)


def true_uv(plane, local, device):
    return screen_to_uv(project(plane_points_world(plane, local, device), device), device)


def corners_uv(plane, device="tablet"):
    return true_uv(plane, corner_offsets(plane["size"]), device)


def plane_vertices(plane):
    return np.array([[v["x"], v["y"]] for v in plane["vertices"][:4]], float)


def shown_uv(plane, st):
    """What the GPU shows at plane points st (s right, t down, in [0, 1]): the
    quad is two triangles (top-left, bottom-left, top-right) and (bottom-left,
    top-right, bottom-right), each textured affinely in the plane."""
    tl, tr, br, bl = plane_vertices(plane)
    s, t = st[:, 0:1], st[:, 1:2]
    first = s + t <= 1.0
    upper = tl + s * (tr - tl) + t * (bl - tl)
    lower = br + (1 - s) * (bl - br) + (1 - t) * (tr - br)
    return np.where(first, upper, lower)


def sample_grid(n=9):
    g = np.linspace(0.0, 1.0, n)
    s, t = np.meshgrid(g, g)
    return np.stack([s.ravel(), t.ravel()], axis=-1)


def drift_texels(plane, device="tablet", n=9):
    """Largest distance, in texels of the 1024 x 768 picture, between what a
    piece shows and what the finished picture shows at the same screen spot."""
    st = sample_grid(n)
    size = plane["size"]
    local = np.stack([(st[:, 0] - 0.5) * size, (0.5 - st[:, 1]) * size, np.zeros(len(st))], axis=-1)
    err = (shown_uv(plane, st) - true_uv(plane, local, device)) * np.array(PICTURE)
    return float(np.max(np.hypot(err[:, 0], err[:, 1])))


def coverage_gaps(planes, device="tablet", step=4.0):
    """Sample points of the picture (every `step` texels) that no piece covers
    on screen in the solved pose."""
    xs = np.arange(0.0, PICTURE[0] + 0.01, step) / PICTURE[0]
    ys = np.arange(0.0, PICTURE[1] + 0.01, step) / PICTURE[1]
    u, v = np.meshgrid(xs, ys)
    pts = uv_to_screen(np.stack([u.ravel(), v.ravel()], axis=-1), device)
    covered = np.zeros(len(pts), bool)
    for plane in planes:
        quad = project(plane_points_world(plane, corner_offsets(plane["size"]), device), device)
        inside = np.ones(len(pts), bool)
        # The quad is convex; its winding follows the corners' order.
        area = sum(quad[i - 1, 0] * quad[i, 1] - quad[i, 0] * quad[i - 1, 1] for i in range(4))
        sign = 1.0 if area > 0 else -1.0
        for i in range(4):
            a, b = quad[i], quad[(i + 1) % 4]
            cross = (b[0] - a[0]) * (pts[:, 1] - a[1]) - (b[1] - a[1]) * (pts[:, 0] - a[0])
            inside &= sign * cross >= -1e-9
        covered |= inside
    return np.stack([u.ravel(), v.ravel()], axis=-1)[~covered]


# ---- making the layouts -----------------------------------------------------

def _centres(kind, rng):
    """PIECE_COUNT centres in picture units (u, v), by pattern."""
    n = PIECE_COUNT
    if kind == 0:      # a jittered 6 x 4 grid
        pts = [((i + 0.5) / 6, (j + 0.5) / 4) for j in range(4) for i in range(6)]
        pts = [(u + rng.uniform(-0.03, 0.03), v + rng.uniform(-0.04, 0.04)) for u, v in pts]
    elif kind == 1:    # brick rows
        pts = []
        for j in range(4):
            off = 0.0 if j % 2 == 0 else 0.5
            pts += [((i + 0.25 + off * 0.5) / 5.75, (j + 0.5) / 4) for i in range(6)]
    elif kind == 2:    # rings about the centre
        pts = [(0.5, 0.5)]
        for count, radius in ((8, 0.22), (15, 0.47)):
            a0 = rng.uniform(0, 2 * math.pi)
            pts += [(0.5 + radius * math.cos(a0 + 2 * math.pi * i / count) * 0.95,
                     0.5 + radius * math.sin(a0 + 2 * math.pi * i / count) * 1.2) for i in range(count)]
    elif kind == 3:    # scattered, then relaxed so no two crowd each other
        pts = [tuple(rng.uniform(0.05, 0.95, 2)) for _ in range(n)]
        pts = _relax(np.array(pts), rng)
    else:              # columns, every other one shifted half a step down
        pts = [((i + 0.5) / 6, (j + 0.3 + 0.45 * (i % 2)) / 4) for i in range(6) for j in range(4)]
        pts = [(u + rng.uniform(-0.02, 0.02), v + rng.uniform(-0.02, 0.02)) for u, v in pts]
    pts = np.array(pts[:n], float)
    assert len(pts) == n
    return pts


def _relax(pts, rng, rounds=40):
    """Lloyd-style relaxation on a sample grid of the picture."""
    xs, ys = np.meshgrid(np.linspace(0, 1, 64), np.linspace(0, 1, 48))
    grid = np.stack([xs.ravel(), ys.ravel()], axis=-1)
    for _ in range(rounds):
        d = ((grid[:, None, :] - pts[None, :, :]) * [1.0, 0.75]) ** 2
        owner = np.argmin(d.sum(-1), axis=1)
        for k in range(len(pts)):
            mine = grid[owner == k]
            if len(mine):
                pts[k] = mine.mean(axis=0)
    return pts


def _size_for(centres):
    """Each piece's side in picture pixels from its neighbours' distance."""
    px = centres * np.array(PICTURE)
    d = np.sqrt(((px[:, None, :] - px[None, :, :]) ** 2).sum(-1))
    np.fill_diagonal(d, np.inf)
    near = np.sort(d, axis=1)[:, :3].mean(axis=1)
    return near * 1.25


def _plane_from(pid, u, v, side_px, fz, tilt, spin, device="tablet"):
    """A plane whose centre shows picture point (u, v) and whose side spans
    about side_px picture pixels, at file depth fz."""
    d = DEVICES[device]
    ze = eye_distance(device)
    depth = ze - (d["container_depth"] - fz)          # distance from the eye
    per_px = depth / ((ze - FINAL_DEPTH) * d["group_scale"]) * d["final_scale"]
    return {
        "id": pid,
        "size": float(side_px * per_px),
        "position": {"x": float((u - 0.5) * PICTURE[0] * per_px),
                     "y": float((v - 0.5) * PICTURE[1] * per_px),
                     "z": float(fz)},
        "rotation": {"x": float(tilt[0]), "y": float(tilt[1]), "z": float(spin)},
    }


def _with_vertices(plane):
    uv = corners_uv(plane, "tablet")
    plane["vertices"] = [{"x": float(round(a, 7)), "y": float(round(b, 7))} for a, b in uv]
    return plane


def make_layout(index):
    """Layout `index` (0 to 4): PIECE_COUNT planes with ids 1..PIECE_COUNT,
    covering the whole picture, each within the drift limit."""
    rng = np.random.default_rng(1000 + index)
    centres = _centres(index, rng)
    sides = _size_for(centres)
    depths = rng.uniform(-140.0, 180.0, PIECE_COUNT)
    tilts = rng.uniform(-MAX_TILT_DEGREES, MAX_TILT_DEGREES, (PIECE_COUNT, 2))
    spins = rng.uniform(-180.0, 180.0, PIECE_COUNT)
    grow = np.ones(PIECE_COUNT)
    for _ in range(80):
        planes = []
        for k in range(PIECE_COUNT):
            tilt = tilts[k].copy()
            while True:
                plane = _with_vertices(_plane_from(k + 1, *centres[k], sides[k] * grow[k], depths[k], tilt, spins[k]))
                if max(drift_texels(plane, dev) for dev in DEVICES) <= MAX_DRIFT_TEXELS:
                    break
                tilt *= 0.8
            planes.append(plane)
        gaps = coverage_gaps(planes)
        if len(gaps) == 0:
            return planes
        # Grow the pieces nearest to the holes, a little at a time.
        near = np.argmin((((gaps[:, None, :] - centres[None, :, :]) * PICTURE) ** 2).sum(-1), axis=1)
        grow[np.unique(near)] *= 1.04
    raise RuntimeError(f"layout {index + 1} does not cover the picture")


def layout_plist(planes):
    """The file's root dictionary."""
    return {"planes": [{
        "id": p["id"], "size": round(p["size"], 4),
        "position": {k: round(v, 4) for k, v in p["position"].items()},
        "rotation": {k: round(v, 4) for k, v in p["rotation"].items()},
        "vertices": p["vertices"],
    } for p in planes]}


def expected_screen(planes, profile):
    """For a render test: each piece's corner positions on screen (window
    points, origin bottom-left) in the solved pose, and where the finished
    picture lies."""
    device = PROFILE_DEVICE[profile]
    return {
        "profile": profile,
        "window": DEVICES[device]["window"],
        "final_image": final_image_rect(device),
        "pieces": [{"id": p["id"],
                    "corners": project(plane_points_world(p, corner_offsets(p["size"]), device), device).tolist(),
                    "uv": plane_vertices(p).tolist()} for p in planes],
    }


# ---- a software picture of the solved pose --------------------------------

def _homography(src, dst):
    """3 x 3 H with dst ~ H . src for four point pairs."""
    rows = []
    for (x, y), (u, v) in zip(src, dst):
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y, -u])
        rows.append([0, 0, 0, x, y, 1, -v * x, -v * y, -v])
    _, _, vt = np.linalg.svd(np.array(rows, float))
    return vt[-1].reshape(3, 3)


def _sample(alpha, uv):
    """Bilinear sample of a picture's alpha (rows top-down) at uv; 0 outside."""
    h, w = alpha.shape
    x = uv[..., 0] * w - 0.5
    y = uv[..., 1] * h - 0.5
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    fx, fy = x - x0, y - y0
    out = np.zeros(x.shape, float)
    for dx, dy, wgt in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)), (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
        xi, yi = x0 + dx, y0 + dy
        ok = (xi >= 0) & (xi < w) & (yi >= 0) & (yi < h)
        out[ok] += wgt[ok] * alpha[yi[ok], xi[ok]]
    return out


def render_pieces(planes, alpha, device="tablet"):
    """Window-sized opacity (rows top-down) of the pieces in the solved pose,
    textured as the GPU does it: perspective-correct across each piece, two
    affine triangles per piece, pieces blended over each other."""
    w, h = (int(v) for v in DEVICES[device]["window"])
    ys, xs = np.mgrid[0:h, 0:w]
    screen = np.stack([xs + 0.5, h - ys - 0.5], axis=-1).reshape(-1, 2)
    clear = np.ones(len(screen))
    unit = np.array([[0.0, 0.0], [1.0, 0.0], [1.0, 1.0], [0.0, 1.0]])   # tl, tr, br, bl in (s, t)
    for plane in planes:
        quad = project(plane_points_world(plane, corner_offsets(plane["size"]), device), device)
        lo, hi = quad.min(axis=0), quad.max(axis=0)
        box = np.where((screen[:, 0] >= lo[0]) & (screen[:, 0] <= hi[0]) &
                       (screen[:, 1] >= lo[1]) & (screen[:, 1] <= hi[1]))[0]
        if len(box) == 0:
            continue
        hmat = _homography(quad, unit)
        p = np.c_[screen[box], np.ones(len(box))] @ hmat.T
        st = p[:, :2] / p[:, 2:3]
        inside = np.all((st >= 0) & (st <= 1), axis=1)
        idx, st = box[inside], st[inside]
        a = _sample(alpha, shown_uv(plane, st))
        clear[idx] *= 1.0 - a
    return (1.0 - clear).reshape(h, w)


def render_final(alpha, device="tablet"):
    """Window-sized opacity of the finished picture alone."""
    w, h = (int(v) for v in DEVICES[device]["window"])
    ys, xs = np.mgrid[0:h, 0:w]
    screen = np.stack([xs + 0.5, h - ys - 0.5], axis=-1)
    return _sample(alpha, screen_to_uv(screen, device))


def line_match(a, b, threshold=0.25):
    """Of the pixels that carry a line in either picture, the share that
    carries it in both, each picture's lines grown by one pixel."""
    la, lb = a > threshold, b > threshold

    def grow(m):
        g = m.copy()
        g[1:, :] |= m[:-1, :]
        g[:-1, :] |= m[1:, :]
        g[:, 1:] |= m[:, :-1]
        g[:, :-1] |= m[:, 1:]
        g[1:, 1:] |= m[:-1, :-1]
        g[:-1, :-1] |= m[1:, 1:]
        g[1:, :-1] |= m[:-1, 1:]
        g[:-1, 1:] |= m[1:, :-1]
        return g

    either = la | lb
    both = (la & grow(lb)) | (lb & grow(la))
    return float(both.sum()) / max(1, int(either.sum()))
