/*
 * Compiles a vertex and a fragment source, links them into one OpenGL program, and finds and sets
 * its uniforms. build() drops the old program first and stores the new handle only after a
 * successful link, so a non-zero program_ is a linked one. The handle has a single owner: a move
 * zeroes the source, and release() deletes what is held. The setters write to whichever program is
 * current, so use() has to come before set().
 */
#include "app/gl/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include "app/gl/GlApi.h"
#include "platform/Log.h"

namespace sky::app {

namespace {

constexpr std::string_view kVersion = "#version 330 core\n";

GLuint compile(GLenum kind, std::string_view source, std::string_view name) {
    GLuint shader = glCreateShader(kind);
    // GLSL wants #version ahead of all other code, so it goes in as the first of two strings and a
    // source must not bring its own. Explicit lengths are passed because a string_view need not
    // end in a null.
    const char* parts[] = {kVersion.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(kVersion.size()), static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log::error(std::string("shader ") + std::string(name) + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept
    : program_(o.program_), name_(std::move(o.name_)), locations_(std::move(o.locations_)) {
    // Zeroed so that the moved-from object's destructor does not delete the program now owned
    // here.
    o.program_ = 0;
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
    if (this != &o) {
        release();
        program_ = o.program_;
        name_ = std::move(o.name_);
        locations_ = std::move(o.locations_);
        o.program_ = 0;
    }
    return *this;
}

ShaderProgram::~ShaderProgram() { release(); }

void ShaderProgram::release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    // Locations belong to one linked program and may differ in the next.
    locations_.clear();
}

bool ShaderProgram::build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    // Released up front, so a failed rebuild leaves the object invalid instead of keeping the old
    // program.
    release();
    name_ = std::string(name);
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(p, sizeof text, nullptr, text);
        log::error("shader " + name_ + " does not link: " + text);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::uniform(const std::string& name) const {
    if (!program_) return -1;
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name.c_str());
    // A missing name is cached too, as -1, which glUniform calls silently ignore.
    locations_.emplace(name, loc);
    return loc;
}

void ShaderProgram::set(const std::string& name, int v) const { glUniform1i(uniform(name), v); }
void ShaderProgram::set(const std::string& name, float v) const { glUniform1f(uniform(name), v); }
void ShaderProgram::set(const std::string& name, const Vec2& v) const { glUniform2fv(uniform(name), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const std::string& name, const Vec3& v) const { glUniform3fv(uniform(name), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const std::string& name, const Vec4& v) const { glUniform4fv(uniform(name), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const std::string& name, const Mat4& m) const {
    // GL_FALSE because glm already stores matrices column by column, as GL expects.
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace sky::app
