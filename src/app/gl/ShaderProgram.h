#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Math.h"

namespace sky::app {

// A linked vertex + fragment program with cached uniform locations. A program that fails to
// compile logs the driver's message and stays invalid; using an invalid program draws nothing.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& o) noexcept;
    ShaderProgram& operator=(ShaderProgram&& o) noexcept;
    ~ShaderProgram();

    bool build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    bool valid() const { return program_ != 0; }
    void use() const;

    int uniform(const std::string& name) const;
    void set(const std::string& name, int v) const;
    void set(const std::string& name, float v) const;
    void set(const std::string& name, const Vec2& v) const;
    void set(const std::string& name, const Vec3& v) const;
    void set(const std::string& name, const Vec4& v) const;
    void set(const std::string& name, const Mat4& m) const;

private:
    void release();

    unsigned program_ = 0;
    std::string name_;
    mutable std::unordered_map<std::string, int> locations_;
};

} // namespace sky::app
