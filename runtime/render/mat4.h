#pragma once
// The few matrix operations the renderer needs; column-major, as GL reads them.

#include "platform/math.h"

namespace ka {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += At(i, k) * o.At(k, j);
                r.At(i, j) = s;
            }
        return r;
    }

    /// An affine map from its basis columns and origin.
    static Mat4 FromBasis(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& o) {
        Mat4 r;
        const Vector3 cols[4] = {x, y, z, o};
        for (int c = 0; c < 4; ++c) {
            r.At(0, c) = cols[c].x;
            r.At(1, c) = cols[c].y;
            r.At(2, c) = cols[c].z;
        }
        return r;
    }

    /// World to view: rows are the camera's right, up and forward, so view
    /// space has +Z ahead of the camera.
    static Mat4 View(const Vector3& right, const Vector3& up, const Vector3& forward,
                     const Vector3& eye) {
        Mat4 r;
        const Vector3 rows[3] = {right, up, forward};
        for (int i = 0; i < 3; ++i) {
            r.At(i, 0) = rows[i].x;
            r.At(i, 1) = rows[i].y;
            r.At(i, 2) = rows[i].z;
            r.At(i, 3) = -Vector3::Dot(rows[i], eye);
        }
        return r;
    }

    /// Perspective for a view space with +Z ahead: depth -1 at `near`, +1 at `far`.
    static Mat4 Perspective(float fovYDegrees, float aspect, float near, float far) {
        Mat4 r;
        const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        r.At(2, 2) = (far + near) / (far - near);
        r.At(2, 3) = -2.0f * far * near / (far - near);
        r.At(3, 2) = 1.0f;
        r.At(3, 3) = 0.0f;
        return r;
    }
};

/// The inverse transpose of an affine map's 3x3 part (normals), column-major;
/// identity when the map is singular.
inline void NormalMatrix(const Mat4& a, float out[9]) {
    const float m00 = a.At(0, 0), m01 = a.At(0, 1), m02 = a.At(0, 2);
    const float m10 = a.At(1, 0), m11 = a.At(1, 1), m12 = a.At(1, 2);
    const float m20 = a.At(2, 0), m21 = a.At(2, 1), m22 = a.At(2, 2);
    const float c00 = m11 * m22 - m12 * m21, c01 = m12 * m20 - m10 * m22,
                c02 = m10 * m21 - m11 * m20;
    const float det = m00 * c00 + m01 * c01 + m02 * c02;
    if (std::fabs(det) < 1e-12f) {
        const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; ++i)
            out[i] = id[i];
        return;
    }
    const float k = 1.0f / det;
    // (A^-1)^T is the cofactor matrix over the determinant.
    const float c10 = m02 * m21 - m01 * m22, c11 = m00 * m22 - m02 * m20,
                c12 = m01 * m20 - m00 * m21;
    const float c20 = m01 * m12 - m02 * m11, c21 = m02 * m10 - m00 * m12,
                c22 = m00 * m11 - m01 * m10;
    const float rows[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c * 3 + r] = rows[r][c] * k;
}

} // namespace ka
