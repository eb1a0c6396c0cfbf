#pragma once
#include <cstddef>

#include "app/gl/MeshData.h"

namespace sky::app {

// A mesh uploaded to the GPU: vertex array, vertex and index buffers. Attributes 0..2 are the
// position, normal and uv; instanced drawing binds per-instance attributes from another buffer.
class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& o) noexcept;
    GpuMesh& operator=(GpuMesh&& o) noexcept;
    ~GpuMesh();

    void upload(const MeshData& data);
    bool empty() const { return indexCount_ == 0; }
    unsigned vertexArray() const { return vao_; }
    int indexCount() const { return indexCount_; }

    void drawInstanced(int count) const;

private:
    void release();

    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    int indexCount_ = 0;
};

} // namespace sky::app
