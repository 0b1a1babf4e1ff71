/*
 * Draws the scene with instanced OpenGL calls. The constructor builds the shader program and
 * uploads the four meshes; after that Draw does the work each frame: it sorts visible renderers
 * into groups by shape and texture, copies their matrices and colours into one instance buffer,
 * then issues one draw per group, opaque groups first. Textures are made on first use and kept
 * until the destructor. The constructor, Draw and the destructor all call GL, so the context that
 * owns these objects must be current for them.
 */
#include "ScenePass.h"

#include <stdexcept>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Textures.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"

namespace fw::gl {

namespace {
GLuint Compile(GLenum type, const char *source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}
} // namespace

GLuint Program(const char *vertexSource, const char *fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader just marks it; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    return p;
}

} // namespace fw::gl

namespace fw::render {

namespace {

// An attribute location holds at most a vec4, so the model matrix arrives as four columns at
// locations 2 to 5. For the normal, dividing by s^2 and multiplying by the matrix, which holds s,
// leaves 1/s: with scale (2,1,1), (1,1,0) becomes (0.25,1,0) and then (0.5,1,0). The 1e-8 floor
// avoids a division by zero on a flattened axis.
const char *kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Rotation times scale: the inverse transpose is the same matrix with 1/s^2 per axis.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

// uSunDir is the way the light travels, hence the minus sign. A face turned fully to the sun gets
// 1.1 times its base colour in all three channels (0.48 + 0.62 for red); one turned away keeps the
// bluish ambient part. Fog rises linearly from 0 at uFog.x to 1 at uFog.y.
const char *kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    // Textures are laid in world space, a tile every two metres, on the face's main plane.
    vec3 a = abs(n);
    vec2 uv = a.y > a.x && a.y > a.z ? vWorld.xz : (a.x > a.z ? vWorld.zy : vWorld.xy);
    vec3 base = vColor.rgb * texture(uTex, uv * 0.5).rgb;
    float sun = max(dot(n, -uSunDir), 0.0);
    vec3 c = base * (vec3(0.48, 0.5, 0.55) + vec3(0.62, 0.6, 0.55) * sun);
    float f = clamp((length(vWorld - uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    outColor = vec4(mix(c, uFogColor, f), vColor.a);
}
)";

Mesh Upload(const MeshData &d) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    // The vertex array must be bound before the element buffer and attributes, because it records
    // both. It is unbound at the end so that later bindings don't change it.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)),
                 d.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4),
                 d.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void *>(offsetof(Vertex, normal)));
    // Locations 2 to 6 advance once per instance, not per vertex. Their pointers are set in Draw,
    // since the offset differs by group.
    for (GLuint i = 2; i <= 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(d.indices.size());
    return m;
}

glm::mat4 LocalMatrix(const GameObject &o) {
    const Transform &t = o.transform();
    glm::vec3 p = t.localPosition();
    glm::quat q = t.localRotation();
    // The pose sits on top of the transform: its offset is added in the parent's space, and its
    // rotation is applied before the object's own.
    if (auto *a = o.GetComponent<Animator>(); a && a->isActiveAndEnabled()) {
        p += a->PoseOffset();
        q = q * a->PoseRotation();
    }
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

} // namespace

// Multiplies ancestors on from the left, up to the root. Draw's cached version must give the same
// product, so change both together.
glm::mat4 ScenePass::DrawMatrix(const GameObject &o) {
    glm::mat4 m = LocalMatrix(o);
    for (const GameObject *p = o.parent(); p; p = p->parent())
        m = LocalMatrix(*p) * m;
    return m;
}

ScenePass::ScenePass() {
    program_ = gl::Program(kVertex, kFragment);
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uSunDir_ = glGetUniformLocation(program_, "uSunDir");
    uFogColor_ = glGetUniformLocation(program_, "uFogColor");
    uFog_ = glGetUniformLocation(program_, "uFog");
    uTex_ = glGetUniformLocation(program_, "uTex");
    // Shape values 0 to 3 double as indices into meshes_, and Draw looks meshes up by the same
    // number.
    for (int s = 0; s < 4; ++s)
        meshes_[s] = Upload(MakeMesh(static_cast<PrimitiveType>(s)));
    glGenBuffers(1, &instanceBuffer_);
}

ScenePass::~ScenePass() {
    for (auto &m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    for (auto &[name, t] : textures_)
        glDeleteTextures(1, &t);
    glDeleteProgram(program_);
}

GLuint ScenePass::Texture(const std::string &name) {
    if (auto it = textures_.find(name); it != textures_.end())
        return it->second;
    // Reached just once per name, because the result is cached below; an unknown name therefore
    // warns once and not on every frame.
    bool known = true;
    const TexturePixels px = MakeTexture(name, &known);
    if (!known)
        Log::Warning("No texture is made for the name '" + name + "'; drawing its colour alone");
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.size, px.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.rgba.data());
    // The minifying filter reads mipmaps, so the chain has to exist before the texture is sampled.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Texture coordinates come from world positions and run far outside 0..1, so they must repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures_.emplace(name, t);
    return t;
}

SceneStats ScenePass::Draw(int width, int height) {
    SceneStats stats;
    glViewport(0, 0, width, height);
    Camera *cam = Camera::Current();
    const Color bg = cam ? cam->backgroundColor : Colors::Black;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam)
        return stats;

    for (auto &[key, g] : groups_) {
        g.instances.clear();
        // Without this reset, a group that was see-through once would stay in the second pass.
        g.transparent = false;
    }
    // Parents are shared by many renderers (a field's rows): compute each object's matrix once.
    matrices_.clear();
    auto &matrices = matrices_;
    // Gives DrawMatrix's product from a per-frame cache. The lambda gets itself as `self` because
    // it can't call itself by name.
    auto world = [&](auto &self, const GameObject &o) -> glm::mat4 {
        if (auto it = matrices.find(&o); it != matrices.end())
            return it->second;
        const glm::mat4 local = LocalMatrix(o);
        const glm::mat4 m = o.parent() ? self(self, *o.parent()) * local : local;
        matrices.emplace(&o, m);
        return m;
    };
    for (const auto &o : Engine::Get().objects()) {
        if (!o->activeInHierarchy())
            continue;
        for (const auto &c : o->components()) {
            auto *r = dynamic_cast<Renderer *>(c.get());
            if (!r || !r->isActiveAndEnabled() || r->materialCount() == 0)
                continue;
            const Material &m = r->material();
            if (m.color.a <= 0.0f)
                continue;
            Group &g = groups_[{static_cast<int>(r->shape), m.mainTexture}];
            g.instances.push_back({world(world, *o), m.color});
            // One see-through instance moves its whole group to the blended pass. Opaque members
            // still look the same there, as alpha 1 replaces what lies behind.
            g.transparent |= m.color.a < 1.0f;
        }
    }

    // The max avoids a division by zero when the view has no height.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const glm::mat4 viewProj = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
    const glm::vec3 eye = cam->transform().position();
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uEye_, 1, glm::value_ptr(eye));
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.35f));
    glUniform3fv(uSunDir_, 1, glm::value_ptr(sun));
    glUniform3f(uFogColor_, bg.r, bg.g, bg.b);
    // The fog colour is the background's, so distant objects fade into the clear colour before the
    // far plane cuts them off. A far plane of 1000 gives fog from 112.5 to 450; one of 100 gives
    // 25 to 100.
    const float fogEnd = std::min(cam->farClipPlane, 450.0f);
    glUniform2f(uFog_, fogEnd * 0.25f, fogEnd);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Opaque groups first without blending (cheaper for a software rasterizer), then the
    // see-through ones (cabin glass) blended over them.
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // One upload for the frame; each group draws its slice.
    upload_.clear();
    // Pairs a group's key with the index of its first instance in upload_. Groups of 3, 5 and 2
    // instances start at 0, 3 and 8. The key pointers stay valid because map nodes don't move,
    // even if others are added.
    std::vector<std::pair<const std::pair<int, std::string> *, std::size_t>> order;
    for (int pass = 0; pass < 2; ++pass)
        for (auto &[key, g] : groups_)
            if (!g.instances.empty() && g.transparent == (pass == 1)) {
                order.emplace_back(&key, upload_.size());
                upload_.insert(upload_.end(), g.instances.begin(), g.instances.end());
            }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)),
                 upload_.data(), GL_STREAM_DRAW);
    for (auto [key, first] : order) {
        const Group &g = groups_[*key];
        // Blending is not switched off again in this loop, which works because `order` holds the
        // opaque groups first.
        if (g.transparent)
            glEnable(GL_BLEND);
        const Mesh &mesh = meshes_[key->first];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t base = first * sizeof(Instance);
        // GL 3.3 draw calls take no first instance, so the slice is chosen by moving the attribute
        // pointers. An Instance takes 80 bytes: a group starting at 3 has its matrix columns at
        // 240, 256, 272 and 288 and its colour at 304. The pointers refer to the buffer bound just
        // above.
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void *>(base + i * sizeof(glm::vec4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void *>(base + offsetof(Instance, color)));
        glBindTexture(GL_TEXTURE_2D, Texture(key->second));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.instances.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(g.instances.size());
    }
    glBindVertexArray(0);
    // Depth testing is off on return, but blending stays on if the last group was see-through.
    glDisable(GL_DEPTH_TEST);
    return stats;
}

} // namespace fw::render
