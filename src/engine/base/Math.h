// Small vector and matrix types for the scene graph. Matrices are 4x4,
// single precision, stored in column order as OpenGL expects them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

// A pair of floats that starts at zero. The operators return new values and leave their operands
// alone, so vectors can be passed and combined by value.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares the floats exactly, with no tolerance, so results that differ only by rounding
    // count as unequal. The equality operators of the other types here work the same way.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Only the origin and size are stored; the far edges and middles are worked out on each call.
// Rect(10, 20, 30, 40) has maxX 40, maxY 60 and midX 25. A negative size is not normalised: maxX
// then lies below minX and contains() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // All four edges count as inside, so two rectangles that share an edge both contain a point on
    // it, and a zero-sized one still contains its own origin.
    constexpr bool contains(Vec2 p) const
    {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Starts as opaque black, whereas the byte colours above start as white. It has no equality
// operator.
struct Color4F {
    float r = 0, g = 0, b = 0, a = 1;
};

// The factor is pi / 180, so 180 gives about 3.14159.
constexpr float degreesToRadians(float d) { return d * 0.01745329252f; }
constexpr float radiansToDegrees(float r) { return r * 57.29577951f; }

// Column-order 4x4 matrix: m[col * 4 + row].
struct Mat4 {
    // Starts as the identity, listed column by column. The builders below rely on this and write
    // only the entries that differ.
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4{}; }
    // Copies 16 consecutive floats, so v must point to at least that many. Values laid out row by
    // row would give the transposed matrix.
    static Mat4 fromColumnOrder(const float* v)
    {
        Mat4 r;
        for (int i = 0; i < 16; ++i) r.m[i] = v[i];
        return r;
    }
    // Takes the row first although storage goes by column: at(0, 3) is m[12], the x translation.
    // Indices are not checked.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // In the product the right-hand matrix acts on a point first. translation(10, 0, 0) *
    // scaling(2, 2, 2) takes x = 1 to 12, while the reverse order takes it to 22.
    Mat4 operator*(const Mat4& o) const
    {
        // The sums go into a separate matrix because each operand entry is read for several
        // results.
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    bool operator==(const Mat4&) const = default;

    static Mat4 translation(float x, float y, float z)
    {
        Mat4 r;
        r.m[12] = x; r.m[13] = y; r.m[14] = z;
        return r;
    }
    // A zero factor makes the matrix singular, and inverted() then returns the identity.
    static Mat4 scaling(float x, float y, float z)
    {
        Mat4 r;
        r.m[0] = x; r.m[5] = y; r.m[10] = z;
        return r;
    }
    // Rotation by `radians` about the axis (x, y, z), right-handed, like glRotate.
    static Mat4 rotation(float radians, float x, float y, float z)
    {
        // The formula below holds only for an axis of length 1, so any other length is divided out
        // first. A zero axis has no direction and yields no rotation.
        float len = std::sqrt(x * x + y * y + z * z);
        if (len == 0) return Mat4{};
        x /= len; y /= len; z /= len;
        float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
        Mat4 r;
        // The axis-angle formula. For a quarter turn about z, c is about 0 and s is 1, so at(1, 0)
        // becomes 1 and at(0, 0) about 0: the point (1, 0, 0) goes to (0, 1, 0).
        r.at(0, 0) = t * x * x + c;     r.at(0, 1) = t * x * y - s * z; r.at(0, 2) = t * x * z + s * y;
        r.at(1, 0) = t * x * y + s * z; r.at(1, 1) = t * y * y + c;     r.at(1, 2) = t * y * z - s * x;
        r.at(2, 0) = t * x * z - s * y; r.at(2, 1) = t * y * z + s * x; r.at(2, 2) = t * z * z + c;
        return r;
    }
    // Like gluPerspective; fovY in degrees.
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar)
    {
        // The cotangent of half the vertical angle: 90 degrees gives about 1. The x scale is this
        // divided by the aspect, so an aspect of 2 halves it.
        float f = 1.0f / std::tan(degreesToRadians(fovYDegrees) / 2);
        Mat4 r;
        // Clears the identity's ones; a 1 left in m[15] would be added to w, which must be exactly
        // -z here.
        r.m.fill(0);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // These two entries map the near plane to depth -1 and the far plane to 1 after the
        // division by w. With zNear 1 and zFar 3 they are -2 and -3: z = -1 gives -1 / 1, and z =
        // -3 gives 3 / 3. The two distances must differ.
        r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
        r.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
        r.at(3, 2) = -1;
        return r;
    }
    // Like gluLookAt.
    static Mat4 lookAt(Vec3 eye, Vec3 center, Vec3 up)
    {
        auto norm = [](Vec3 v) {
            float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            return l == 0 ? v : v * (1 / l);
        };
        auto cross = [](Vec3 a, Vec3 b) {
            return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        // f points forward and s to the right; u is up made perpendicular to both, already of unit
        // length because s and f are. The eye must differ from the center and up must not be
        // parallel to the view, or the cross product is zero and the rows of s and u vanish.
        Vec3 f = norm(center - eye);
        Vec3 s = norm(cross(f, up));
        Vec3 u = cross(s, f);
        Mat4 r;
        r.at(0, 0) = s.x;  r.at(0, 1) = s.y;  r.at(0, 2) = s.z;
        r.at(1, 0) = u.x;  r.at(1, 1) = u.y;  r.at(1, 2) = u.z;
        // The third row is negated because the viewer looks down the negative z axis.
        r.at(2, 0) = -f.x; r.at(2, 1) = -f.y; r.at(2, 2) = -f.z;
        // The translation acts first, bringing the eye to the origin before the turn. From eye (0,
        // 0, 5) looking at the origin with y up, the origin lands at (0, 0, -5).
        return r * translation(-eye.x, -eye.y, -eye.z);
    }

    Vec3 transformPoint(Vec3 p) const
    {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // Needed for projections, where w varies with the point. When w is 0 the coordinates come
        // back undivided.
        if (w != 0 && w != 1) { x /= w; y /= w; z /= w; }
        return {x, y, z};
    }
    Vec2 transformPoint(Vec2 p) const
    {
        // Treats the point as lying in the plane z = 0 and drops the resulting z.
        Vec3 r = transformPoint(Vec3{p.x, p.y, 0});
        return {r.x, r.y};
    }

    // General inverse (cofactors); returns identity for a singular matrix.
    Mat4 inverted() const
    {
        const auto& a = m;
        std::array<float, 16> inv{};
        // Each entry is a signed 3x3 determinant, stored already transposed and not yet divided by
        // the determinant.
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Expands along the first column, reusing the cofactors just computed.
        float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        // Only an exact zero counts as singular; a nearly singular matrix goes on and gives very
        // large entries. The caller cannot tell this identity from a real result.
        if (det == 0) return Mat4{};
        Mat4 r;
        // For scaling(2, 4, 1) the determinant is 8 and inv[0] is 4, so the x factor becomes 0.5.
        for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
        return r;
    }
};

} // namespace engine
