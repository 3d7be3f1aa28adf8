/*
 * Draws a scene of model copies with sun shadows, point lights, fog and a sky, then puts the
 * result with an overlay into a picture or the default framebuffer. After `create`, a frame runs
 * `beginView` (size and clear the view), `render` (which may run again for a smaller viewport) and
 * `compose`. `render` culls the items, groups their node meshes into batches by mesh, writes the
 * instances into one buffer, and draws the shadow map, the world and the sky. Meshes, shader
 * variants and targets live in `Impl` and are reused from frame to frame. All of it, destruction
 * included, needs the GL context current.
 */
#include "engine/window/view3d/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/world/models/model_data.h"
#include "engine/window/view3d/frustum.h"
#include "engine/window/view3d/placeholder_models.h"

namespace tervanel::view3d {

namespace {

// Has to equal the length of `uLightPlace` and `uLightColor` and the loop bound in the scene
// shaders, which spell out 16. `render` cuts its light list to this, so the uniform uploads stay
// inside the arrays.
constexpr int kMaxLights = 16;
// Items with a bounding sphere this large (metres) are drawn after the rest.
constexpr float kLargeRadius = 40.0f;

// Written for GL 3.3 core; the same text builds as GLSL ES 3.00 behind the
// other header (precision set, nothing outside ES 3.0 used).
constexpr const char* kDesktopHeader = "#version 330 core\n";

// The scene's shaders come in variants, by the quality level: SHADOW_TAPS
// (0: no shadows; 1: one filtered look-up, a 2 x 2 comparison; 4: four of
// them, softer edges) and PIXEL_LIGHTS, the nearest point lights that are
// lit per pixel; the others are lit per vertex, which costs next to nothing.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec3 aEmissive;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uBaseColor;
uniform vec3 uMeshEmissive;
uniform vec3 uCamera;
uniform vec3 uForward;
uniform int uLightCount;
uniform vec4 uLightPlace[16];
uniform vec4 uLightColor[16];
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out vec3 vAdded;
out vec3 vShadow;
out float vDepth;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The model matrix is a turn times a scale: its inverse transpose is the
  // matrix over the squared scale of each axis.
  mat3 m = mat3(aModel);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
  vec3 albedo = (aColor * uBaseColor * aTint).rgb;
  vColor = albedo;
  // The lights beyond the nearest few, per vertex.
  vec3 normal = normalize(vNormal);
  vec3 light = vec3(0.0);
  for (int i = PIXEL_LIGHTS; i < 16; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPlace[i].xyz - vWorld;
    float distance = length(toLight);
    float reach = clamp(1.0 - distance / uLightPlace[i].w, 0.0, 1.0);
    float wrap = max(dot(normal, toLight / max(distance, 0.001)) * 0.7 + 0.3, 0.0);
    light += uLightColor[i].rgb * reach * reach * wrap;
  }
  vAdded = albedo * light + aEmissive + uMeshEmissive;
  vShadow = (uShadowMatrix * world).xyz;
  // Distance along the view: exact between vertices, unlike the distance
  // to the eye, so the fog holds on the ground's large triangles.
  vDepth = dot(vWorld - uCamera, uForward);
  gl_Position = uViewProjection * world;
}
)";

// Lights a pixel from both sides: a back face has its normal turned round, since culling is off.
// Points outside the shadow map count as lit. Fog begins at 0.35 of `uFar` and is full at 0.95,
// smoothed at both ends: with `uFar` 100, a depth of 65 gives (65 - 35) / 60 = 0.5, which the
// smoothing keeps at 0.5.
constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in vec3 vAdded;
in vec3 vShadow;
in float vDepth;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform float uFar;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform int uLightCount;
uniform vec4 uLightPlace[16];
uniform vec4 uLightColor[16];
layout(location = 0) out vec4 fragColor;

float sunShadow(vec3 normal) {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(normal, uSunTowards), 0.0, 1.0);
  float bias = 0.0008 + 0.002 * slope;
#if SHADOW_TAPS == 1
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
  // Four filtered taps (each a 2 x 2 comparison): soft edges.
  vec2 o = vec2(uShadowTexel * 0.75);
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z - bias));
  return lit * 0.25;
#endif
#endif
}

void main() {
  vec3 normal = normalize(vNormal);
  if (!gl_FrontFacing) normal = -normal;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
  float facing = max(dot(normal, uSunTowards), 0.0);
  vec3 light = ambient;
  if (facing > 0.0) light += uSunColor * facing * sunShadow(normal);
  for (int i = 0; i < PIXEL_LIGHTS; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPlace[i].xyz - vWorld;
    float distance = length(toLight);
    float reach = clamp(1.0 - distance / uLightPlace[i].w, 0.0, 1.0);
    float wrap = max(dot(normal, toLight / max(distance, 0.001)) * 0.7 + 0.3, 0.0);
    light += uLightColor[i].rgb * reach * reach * wrap;
  }
  vec3 color = vColor * light + vAdded;
  float fog = clamp((vDepth - uFar * 0.35) / (uFar * 0.6), 0.0, 1.0);
  color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
  fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// Uses locations 0 and 3 for the same data as the scene shader, so one vertex array per mesh
// serves both passes.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// The colour goes nowhere, as the shadow framebuffer has no colour attachment; the pass is run for
// its depth.
constexpr const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(1.0);
}
)";

// A triangle over the whole target; the sky and the copies onto targets.
constexpr const char* kScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky: drawn after the world at the far plane, so that only the pixels
// nothing covers are shaded; each corner's ray is interpolated.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 direction = normalize(vRay);
  float up = direction.y;
  vec3 color = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6));
  if (up < 0.0) color = mix(uHorizon, uHorizon * 0.8, clamp(-up * 4.0, 0.0, 1.0));
  float sun = max(dot(direction, normalize(uSunTowards)), 0.0);
  color += uSunColor * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.18);
  fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// `uFlip` of 1 turns the picture over, for data whose first row is the top one. Targets drawn by
// GL have their first row at the bottom and are copied with 0.
constexpr const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform int uFlip;
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 uv = uFlip == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
  fragColor = texture(uPicture, uv);
}
)";

// Returns 0 and fills `error` when the shader does not build, with nothing left for the caller to
// delete.
GLuint compile(GLenum kind, const char* body, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  // The header goes first because GLSL allows nothing but blanks and comments ahead of `#version`.
  // The body can therefore begin with `#define` lines, as the scene's variants do.
  const char* parts[] = {kDesktopHeader, body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("a shader does not build: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Builds and links both stages. The first step to fail sets `error` and ends the work with 0,
// after deleting what was made up to then.
GLuint program(const char* vertex, const char* fragment, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint made = glCreateProgram();
  glAttachShader(made, vs);
  glAttachShader(made, fs);
  glLinkProgram(made);
  // An attached shader is only marked for deletion here and goes when the program does, so the
  // program is all that has to be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(made, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(made, sizeof log, nullptr, log);
    error = std::string("a shader program does not link: ") + log;
    glDeleteProgram(made);
    return 0;
  }
  return made;
}

// The data of one copy, written to the instance buffer byte for byte. `bindInstances` reads it as
// attributes 3 to 6 (the matrix), 7 and 8, so a change of a field needs a change there and in the
// shaders.
struct Instance {
  glm::mat4 model;
  glm::vec4 tint;
  glm::vec3 emissive;
};
// 16 + 4 + 3 floats: padding between or after the fields would break this sum.
static_assert(sizeof(Instance) == 23 * sizeof(float));

// One mesh on the GPU, with its own vertex array (vertices, indices and the
// shared instance buffer bound to it).
struct GpuMesh {
  // These names are freed by `~Impl`, not by this struct, so it can be copied into the map without
  // deleting anything twice.
  GLuint vao = 0, vertices = 0, indices = 0;
  // The number of indices, three to a triangle, as the draw call takes it.
  GLsizei count = 0;
  // Multiplied in the shader with the vertex colour and the copy's tint. It is a uniform set once
  // per batch, since the batch's copies share the mesh.
  glm::vec4 baseColor{1.0f};
  glm::vec3 emissive{0.0f};
  glm::vec3 centre{0.0f};  // of its vertices, in mesh space
  float radius = 0.0f;
};

// What a model's copies draw: one mesh of one node.
struct Batch {
  // Points at a value inside `Impl::meshes`. An `unordered_map` does not move its elements when it
  // grows, so the pointer holds while the entry exists.
  GpuMesh* mesh = nullptr;
  // `main` holds the copies the camera sees and `shadow` those that reach the sun's view; one copy
  // can be in both, in one or in neither.
  std::vector<Instance> main;
  std::vector<Instance> shadow;
  // How far the nearest copy in view is from the camera: batches are drawn
  // near first, so that what stands in front hides the pixels behind it
  // before they are shaded.
  float nearest = 0.0f;
};

// Render targets: one framebuffer with a colour texture or renderbuffer and
// a depth renderbuffer.
struct RenderTarget {
  // After `ensure`, either `colorTexture` or `colorBuffer` is set, depending on the samples. A
  // zero name means the object does not exist.
  GLuint framebuffer = 0, colorTexture = 0, colorBuffer = 0, depthBuffer = 0;
  glm::ivec2 size{0};
  int samples = 1;

  // Also sets the size and names back to their defaults, so a second call deletes nothing and the
  // next `ensure` builds anew.
  void release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colorTexture) glDeleteTextures(1, &colorTexture);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    *this = RenderTarget{};
  }

  // A framebuffer of `want` pixels; multisampled buffers when samples > 1,
  // else a colour texture that can be sampled. Nothing happens when it
  // already has that shape.
  void ensure(glm::ivec2 want, int wantSamples, bool withDepth) {
    // `withDepth` is not part of this comparison, so a target has to be asked for with the same
    // value every time: the view with depth, `resolved` and `picture` without.
    if (framebuffer && size == want && samples == wantSamples) return;
    release();
    size = want;
    samples = wantSamples;
    glGenFramebuffers(1, &framebuffer);
    // The new framebuffer stays bound on return; callers bind the one they want afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (samples > 1) {
      // A multisampled renderbuffer cannot be read through `sampler2D`. Its pixels have to be
      // blitted into a one-sample target before the copy shader can use them.
      glGenRenderbuffers(1, &colorBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    } else {
      glGenTextures(1, &colorTexture);
      glBindTexture(GL_TEXTURE_2D, colorTexture);
      // The null pointer reserves storage without filling it.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // Clamping keeps the linear filter from mixing in the opposite edge when the picture is
      // scaled.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    }
    if (withDepth) {
      glGenRenderbuffers(1, &depthBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
      // The depth buffer needs the same sample count as the colour, or the framebuffer is
      // incomplete and nothing can be drawn into it.
      if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
      } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
      }
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
  }
};

// Returns RGBA bytes, four to a pixel, with the top row first. A size of zero gives an empty
// vector without touching GL. Otherwise `framebuffer` stays bound for reading, and it has to have
// one sample a pixel.
std::vector<std::uint8_t> readRows(GLuint framebuffer, glm::ivec2 size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Makes GL write the rows without gaps, as the buffer's size assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> line(row);
  // Swaps rows from the outside in. With five rows, 0 changes with 4 and 1 with 3; row 2 is its
  // own mirror and stays.
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = pixels.data() + static_cast<std::size_t>(size.y - 1 - y) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
  return pixels;
}

}  // namespace

struct SceneRenderer::Impl {
  GLuint shadowProgram = 0, skyProgram = 0, copyProgram = 0;
  // The core profile refuses to draw without a bound vertex array, even for the screen triangles
  // that take their corners from `gl_VertexID`.
  GLuint emptyVao = 0;
  GLuint instanceBuffer = 0;
  // Counted in instances, not bytes. It never shrinks.
  std::size_t instanceCapacity = 0;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  int shadowSize = 0;
  GLuint overlayTexture = 0;
  glm::ivec2 overlaySize{0};
  // Replaced in `create` by what the driver reports; `beginView` clamps the wanted samples to it.
  int maxSamples = 1;
  // The only target here with a depth buffer.
  RenderTarget view;     // what the scene is drawn into (multisampled or not)
  RenderTarget resolved; // the view, one sample a pixel, for scaling up
  RenderTarget picture;  // the composed offscreen picture
  // Keyed by the mesh's address, with no check of its contents. A mesh drawn once has to stay at
  // its address, unchanged, for as long as this renderer draws.
  std::unordered_map<const models::Mesh*, GpuMesh> meshes;
  // The position in `batches` of a mesh's batch. Batches are emptied between frames but not
  // removed, so these positions stay right.
  std::unordered_map<const GpuMesh*, std::size_t> batchOf;
  // This frame's rest poses by model, made once for all the items that
  // share a model and are drawn unposed.
  std::unordered_map<const models::ModelData*, std::vector<glm::mat4>> restPoses;
  std::vector<Batch> batches;
  // Sorting these positions instead of the batches leaves `batchOf` and the per-batch offsets
  // valid.
  std::vector<std::size_t> order;  // of the main pass's batches
  // A running total over the renderer's life; `render` takes the difference for its own
  // statistics.
  std::uint64_t drawCalls = 0;
  // The scene program's variants (see kSceneVertex), each made when first
  // needed, with their uniforms looked up once.
  struct SceneProgram {
    GLuint id = 0;
    // A uniform that a variant does not use has location -1, which the `glUniform` calls ignore.
    // That lets `render` set the same list for every variant, even `uShadowTexel` where there is
    // no shadow.
    GLint viewProjection, shadowMatrix, baseColor, meshEmissive, sunTowards, sunColor, ambientSky,
        ambientGround, camera, forward, fogColor, far, shadowTexel, shadowMap, lightCount,
        lightPlace, lightColor;
  };
  // A `std::map` keeps its elements in place, so the pointers handed out by `sceneProgram` survive
  // later insertions.
  std::map<std::pair<int, int>, SceneProgram> scenePrograms;
  // The variant for `taps` shadow look-ups and `pixelLights`; the first one
  // made where another does not build (it cannot, as their text is one).
  const SceneProgram* sceneProgram(int taps, int pixelLights, std::string* error = nullptr) {
    const std::pair<int, int> key{taps, pixelLights};
    if (auto found = scenePrograms.find(key); found != scenePrograms.end()) return &found->second;
    const std::string defines = "#define SHADOW_TAPS " + std::to_string(taps) + "\n#define PIXEL_LIGHTS " +
                                std::to_string(pixelLights) + "\n";
    // Both stages get the same defines, so that each light is counted once. With PIXEL_LIGHTS at 4
    // and ten lights, the fragment shader takes 0 to 3 and the vertex shader 4 to 9; differing
    // values would light twice or leave a gap.
    const std::string vertex = defines + kSceneVertex, fragment = defines + kSceneFragment;
    std::string failure;
    SceneProgram made;
    made.id = program(vertex.c_str(), fragment.c_str(), failure);
    if (!made.id) {
      if (error) *error = failure;
      // `begin` is the variant with the smallest key. With none built the result is null, which
      // `create` and `render` both test.
      return scenePrograms.empty() ? nullptr : &scenePrograms.begin()->second;
    }
    const GLuint s = made.id;
    auto at = [s](const char* name) { return glGetUniformLocation(s, name); };
    made.viewProjection = at("uViewProjection");
    made.shadowMatrix = at("uShadowMatrix");
    made.baseColor = at("uBaseColor");
    made.meshEmissive = at("uMeshEmissive");
    made.sunTowards = at("uSunTowards");
    made.sunColor = at("uSunColor");
    made.ambientSky = at("uAmbientSky");
    made.ambientGround = at("uAmbientGround");
    made.camera = at("uCamera");
    made.forward = at("uForward");
    made.fogColor = at("uFogColor");
    made.far = at("uFar");
    made.shadowTexel = at("uShadowTexel");
    made.shadowMap = at("uShadowMap");
    made.lightCount = at("uLightCount");
    made.lightPlace = at("uLightPlace");
    made.lightColor = at("uLightColor");
    return &scenePrograms.emplace(key, made).first->second;
  }
  GLint shadowViewProjection = -1;
  struct {
    GLint inverseViewProjection, zenith, horizon, sunTowards, sunColor;
  } sky{};
  GLint copyPicture = -1, copyFlip = -1;

  // Runs for a half-built `Impl` as well, when `create` gives up, so names that may still be zero
  // are tested or are ones GL ignores.
  ~Impl() {
    for (auto& [key, mesh] : meshes) {
      glDeleteVertexArrays(1, &mesh.vao);
      glDeleteBuffers(1, &mesh.vertices);
      glDeleteBuffers(1, &mesh.indices);
    }
    view.release();
    resolved.release();
    picture.release();
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (overlayTexture) glDeleteTextures(1, &overlayTexture);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    for (const auto& [key, variant] : scenePrograms) glDeleteProgram(variant.id);
    for (GLuint p : {shadowProgram, skyProgram, copyProgram}) {
      if (p) glDeleteProgram(p);
    }
  }

  // Copies a mesh to the GPU the first time it is seen and afterwards returns the stored entry, so
  // the cost falls on the first frame that shows it.
  GpuMesh& upload(const models::Mesh& mesh) {
    auto found = meshes.find(&mesh);
    if (found != meshes.end()) return found->second;
    GpuMesh gpu;
    gpu.baseColor = mesh.baseColor;
    gpu.emissive = mesh.emissive;
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
    glm::vec3 lo(0.0f), hi(0.0f);
    if (!mesh.vertices.empty()) lo = hi = mesh.vertices.front().position;
    for (const models::Vertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    gpu.centre = (lo + hi) * 0.5f;
    gpu.radius = glm::length(hi - lo) * 0.5f;
    glGenVertexArrays(1, &gpu.vao);
    // Bound before the buffers, because the vertex array records the attribute layouts and the
    // index buffer set while it is bound.
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(models::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(models::Vertex));
    glEnableVertexAttribArray(0);
    // The pointer call remembers the buffer bound at that moment. `bindInstances` can therefore
    // bind the instance buffer later without disturbing attributes 0 to 2.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(models::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(models::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(models::Vertex, color)));
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Unbinding comes last, so that no later index buffer binding changes this mesh's vertex
    // array.
    glBindVertexArray(0);
    return meshes.emplace(&mesh, gpu).first->second;
  }

  // Points the mesh's instance attributes at `offset` in the instance buffer.
  void bindInstances(const GpuMesh& mesh, std::size_t first) {
    // Leaves the mesh's vertex array bound, as `draw` needs it.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // `first` counts instances: 3 gives 3 * 92 = 276 bytes. Moving the pointers takes the place of
    // a base-instance draw, which GL 3.3 core does not have.
    const std::size_t base = first * sizeof(Instance);
    // A `mat4` attribute takes four locations, one for each column of 16 bytes, here 3 to 6.
    for (int column = 0; column < 4; ++column) {
      const auto location = static_cast<GLuint>(3 + column);
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + sizeof(glm::vec4) * static_cast<std::size_t>(column)));
      // A divisor of 1 steps the attribute once per copy; without it each vertex would read
      // another instance's data.
      glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, emissive)));
    glVertexAttribDivisor(8, 1);
  }

  // Makes the depth texture and its framebuffer, or keeps them when the size is the same. After a
  // rebuild the shadow framebuffer is the bound one, so the caller has to bind its own target
  // again.
  void ensureShadowMap(int size) {
    if (size == shadowSize && shadowTexture) return;
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    shadowSize = size;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a look-up through `sampler2DShadow` gives the lit share: 1 where the
    // tested depth is no greater than the stored one, else 0, with values between from the linear
    // filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // With depth alone attached, drawing and reading of colour have to be switched off, or desktop
    // GL 3.3 calls the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }

  // The sun's view of the ground around the focus, snapped to whole texels so
  // that shadows do not crawl as the focus moves.
  glm::mat4 sunMatrix(const ViewScene& scene, float reach, int size) const {
    const glm::vec3 towards = glm::normalize(scene.sun.towards);
    // `lookAt` has no answer when the up vector runs along the view, so a sun almost straight
    // overhead uses z instead of y.
    const glm::vec3 up = std::abs(towards.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(scene.focus + towards * 80.0f, scene.focus, up);
    const float texel = 2.0f * reach / static_cast<float>(size);
    const glm::vec4 origin = view * glm::vec4(scene.focus, 1.0f);
    const glm::vec2 snap = glm::vec2(origin) - glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0.0f)) * view;
    const glm::vec2 centre = glm::vec2(origin) - snap;
    // The eye is 80 m from the focus, so the planes at 1 and 200 take in casters up to 79 m
    // towards the sun and ground up to 120 m beyond the focus. `reach` is half the width of the
    // square covered.
    return glm::ortho(centre.x - reach, centre.x + reach, centre.y - reach, centre.y + reach, 1.0f,
                      200.0f) *
           view;
  }

  // Needs the program and the mesh's vertex array bound first. The null pointer means the start of
  // the bound index buffer.
  void draw(GLsizei count, GLsizei instances) {
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instances);
    ++drawCalls;
  }
};

SceneRenderer::SceneRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where `Impl` is complete, since `unique_ptr` cannot delete an incomplete type.
SceneRenderer::~SceneRenderer() = default;

// Returns null with the reason in `error` when the context is too old or a shader does not build.
// The objects made so far are then freed by `~Impl`.
std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error) {
  // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) {
    error = "the GL context is older than 3.3";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // The variant of the middle levels is made at once, so that a shader
  // that does not build is known here.
  const ViewQuality middle = ViewQuality::forLevel(2);
  // Each step runs only if the one before it worked. `error` therefore keeps the first failure,
  // and a non-zero `copyProgram` at the end proves that all the programs exist.
  if (impl->sceneProgram(middle.shadowTaps, middle.pixelLights, &error)) {
    impl->shadowProgram = program(kShadowVertex, kShadowFragment, error);
  }
  if (impl->shadowProgram) impl->skyProgram = program(kSkyVertex, kSkyFragment, error);
  if (impl->skyProgram) impl->copyProgram = program(kScreenVertex, kCopyFragment, error);
  if (!impl->copyProgram) return nullptr;
  impl->shadowViewProjection = glGetUniformLocation(impl->shadowProgram, "uViewProjection");
  auto& k = impl->sky;
  k.inverseViewProjection = glGetUniformLocation(impl->skyProgram, "uInverseViewProjection");
  k.zenith = glGetUniformLocation(impl->skyProgram, "uZenith");
  k.horizon = glGetUniformLocation(impl->skyProgram, "uHorizon");
  k.sunTowards = glGetUniformLocation(impl->skyProgram, "uSunTowards");
  k.sunColor = glGetUniformLocation(impl->skyProgram, "uSunColor");
  impl->copyPicture = glGetUniformLocation(impl->copyProgram, "uPicture");
  impl->copyFlip = glGetUniformLocation(impl->copyProgram, "uFlip");
  glGenVertexArrays(1, &impl->emptyVao);
  glGenBuffers(1, &impl->instanceBuffer);
  glGetIntegerv(GL_MAX_SAMPLES, &impl->maxSamples);
  // Keeps the upper limit of the clamp in `beginView` from falling below its lower limit of 1.
  impl->maxSamples = std::max(1, impl->maxSamples);
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

// Comes before `render` and `compose`, since the view target does not exist until the first call.
void SceneRenderer::beginView(glm::ivec2 viewSize, const ViewQuality& quality) {
  Impl& m = *impl_;
  // The quality's wish is cut to what the driver can do: 8 samples with a maximum of 4 gives 4.
  const int samples = std::clamp(quality.samples, 1, m.maxSamples);
  m.view.ensure(viewSize, samples, true);
  // Made only for a multisampled view, where `compose` and `readView` need a one-sample copy.
  // Otherwise the view's own texture or framebuffer is used directly.
  if (samples > 1) m.resolved.ensure(viewSize, 1, false);
  glBindFramebuffer(GL_FRAMEBUFFER, m.view.framebuffer);
  glViewport(0, 0, viewSize.x, viewSize.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Clears the whole view once, here, because `render` leaves the colour alone and clears depth
  // only for a given viewport.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

FrameStats SceneRenderer::render(const ViewScene& scene, const ViewQuality& quality,
                                 const PassOptions& options) {
  Impl& m = *impl_;
  FrameStats stats;
  const auto began = std::chrono::steady_clock::now();
  const std::uint64_t callsBefore = m.drawCalls;
  const glm::ivec4 area = options.viewport.value_or(glm::ivec4(0, 0, m.view.size.x, m.view.size.y));
  // Comes before the aspect ratio, which divides by the height. An empty area returns statistics
  // with nothing counted.
  if (area.z <= 0 || area.w <= 0) return stats;
  const float aspect = static_cast<float>(area.z) / static_cast<float>(area.w);
  const float farPlane = quality.drawDistance;
  const glm::mat4 viewProjection = scene.camera.projection(aspect, farPlane) * scene.camera.view();
  const Frustum frustum(viewProjection);
  // A shadow map size of zero turns shadows off. `sun` is then the identity and its frustum is not
  // tested, as `castsShadow` looks at this flag first.
  const bool shadows = quality.shadowMapSize > 0;
  const glm::mat4 sun = shadows ? m.sunMatrix(scene, quality.shadowReach, quality.shadowMapSize)
                                : glm::mat4(1.0f);
  const Frustum sunFrustum(sun);

  // Culling and batching: each item's meshes, by node, into their batches.
  for (Batch& batch : m.batches) {
    // Emptying the lists keeps their memory for the next frame, so a steady scene settles without
    // new allocations.
    batch.main.clear();
    batch.shadow.clear();
    batch.nearest = std::numeric_limits<float>::max();
  }
  const glm::vec3 eye = scene.camera.position;
  // Rest poses are kept for one call only, so a changed model is picked up by the next.
  m.restPoses.clear();
  for (const DrawItem& item : scene.items) {
    if (!item.model) continue;
    const models::ModelData& model = *item.model;
    const glm::vec3 lo = model.boundsMin, hi = model.boundsMax;
    const glm::vec3 centre = glm::vec3(item.transform * glm::vec4((lo + hi) * 0.5f, 1.0f));
    // The columns' lengths are the scales along the axes. Taking the largest keeps the sphere
    // around the item when it is stretched: scales of 1, 3 and 1 give 3.
    const float scale = std::max({glm::length(glm::vec3(item.transform[0])),
                                  glm::length(glm::vec3(item.transform[1])),
                                  glm::length(glm::vec3(item.transform[2]))});
    // Posed parts reach past the rest bounds; half again covers a swing.
    const float radius = glm::length(hi - lo) * 0.75f * scale + 0.01f;
    // The camera's view and the sun's are tested apart, because an item behind the camera can
    // still throw its shadow into the picture.
    const bool seen = frustum.touchesSphere(centre, radius);
    const bool castsShadow = shadows && item.castsShadow && sunFrustum.touchesSphere(centre, radius);
    // Counts items out of the camera's view, even if they go on to cast a shadow. `drawn` counts
    // node meshes instead, so the two do not add up to the number of items.
    if (!seen) ++stats.culled;
    if (!seen && !castsShadow) continue;
    const std::vector<glm::mat4>* pose = item.pose;
    // A pose with another number of matrices than the model has nodes is set aside for the rest
    // pose, as it is indexed by node below.
    if (!pose || pose->size() != model.nodes.size()) {
      auto [at, added] = m.restPoses.try_emplace(&model);
      if (added) at->second = restPose(model);
      pose = &at->second;
    }
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
      const int meshIndex = model.nodes[n].mesh;
      // A node without a mesh has a negative index and serves only to place others. Indices past
      // the end are skipped as well.
      if (meshIndex < 0 || static_cast<std::size_t>(meshIndex) >= model.meshes.size()) continue;
      GpuMesh& gpu = m.upload(model.meshes[static_cast<std::size_t>(meshIndex)]);
      // The size before the insertion is the position the new batch will get, so the push has to
      // follow at once.
      auto [at, added] = m.batchOf.try_emplace(&gpu, m.batches.size());
      if (added) m.batches.push_back(Batch{&gpu, {}, {}});
      // Taken after the push, which may move the batches and leave an earlier reference dangling.
      Batch& batch = m.batches[at->second];
      // Read from right to left: the node's matrix takes the mesh into the model's space, then the
      // item's takes it into the world.
      const Instance instance{item.transform * (*pose)[n], item.tint, item.emissive};
      if (seen) {
        batch.main.push_back(instance);
        ++stats.drawn;
        // The ground and what is as large go last: everything stands on them.
        const float away = radius > kLargeRadius ? kLargeRadius * 100.0f + radius
                                                 : std::max(0.0f, glm::length(centre - eye) - radius);
        // A batch is drawn as one, so its nearest copy decides its place. A copy with a radius
        // over 40 counts as 4000 plus its radius, so ground of radius 200 is ranked at 4200.
        batch.nearest = std::min(batch.nearest, away);
      }
      if (castsShadow) batch.shadow.push_back(instance);
    }
  }

  // Measures culling and batching on the CPU, with the first upload of new meshes, and none of the
  // drawing.
  stats.prepareSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  // Every instance of the frame in one buffer: shadow copies first.
  std::size_t total = 0;
  for (const Batch& batch : m.batches) total += batch.main.size() + batch.shadow.size();
  glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
  // Growth at least doubles: with room for 100, a need of 101 gives 200 and a need of 500 gives
  // 500.
  if (total > m.instanceCapacity) {
    m.instanceCapacity = std::max<std::size_t>(total, m.instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instanceCapacity * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  } else {
    // A fresh store, so that the frame before need not be waited for.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instanceCapacity * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  // Where each batch's two lists begin in the buffer, by position in `batches`, for
  // `bindInstances`.
  std::vector<std::size_t> shadowFirst(m.batches.size()), mainFirst(m.batches.size());
  std::size_t offset = 0;
  for (std::size_t b = 0; b < m.batches.size(); ++b) {
    // Writes a batch's shadow list and then its main list before the next batch. With 2 and 3
    // copies in batch 0 and 1 and 2 in batch 1, the shadow lists start at 0 and 5 and the main
    // lists at 2 and 6.
    for (auto [list, first] : {std::pair{&m.batches[b].shadow, &shadowFirst[b]},
                               std::pair{&m.batches[b].main, &mainFirst[b]}}) {
      *first = offset;
      if (list->empty()) continue;
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(Instance)),
                      static_cast<GLsizeiptr>(list->size() * sizeof(Instance)), list->data());
      offset += list->size();
    }
  }

  // Set anew on each call, because `compose` turns the depth test off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both sides of a triangle are drawn, so thin or open shapes do not vanish from behind.
  glDisable(GL_CULL_FACE);

  if (shadows) {
    m.ensureShadowMap(quality.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFramebuffer);
    glViewport(0, 0, m.shadowSize, m.shadowSize);
    // A scissor box still on would cut both the clear and the shadow draws to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depths away from the sun, more on steep surfaces, so that a lit surface
    // does not shade itself in stripes. It adds to the bias in the fragment shader.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(m.shadowProgram);
    glUniformMatrix4fv(m.shadowViewProjection, 1, GL_FALSE, glm::value_ptr(sun));
    for (std::size_t b = 0; b < m.batches.size(); ++b) {
      const Batch& batch = m.batches[b];
      if (batch.shadow.empty()) continue;
      m.bindInstances(*batch.mesh, shadowFirst[b]);
      m.draw(batch.mesh->count, static_cast<GLsizei>(batch.shadow.size()));
    }
    // Off again before the main pass, whose depths must not be shifted.
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, m.view.framebuffer);
  glViewport(area.x, area.y, area.z, area.w);
  // For a part of the view the colour beneath stays and just the depth is cleared, so the new
  // scene is drawn over the old one. The scissor is needed because `glViewport` does not limit
  // `glClear`.
  if (options.viewport) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.z, area.w);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Without shadows the taps are 0, whatever the quality says, which picks the variant that does
  // not read the shadow map.
  const Impl::SceneProgram* variant = m.sceneProgram(shadows ? quality.shadowTaps : 0, quality.pixelLights);
  if (!variant) return stats;
  const Impl::SceneProgram& u = *variant;
  glUseProgram(u.id);
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Brings the sun's clip space from -1..1 to 0..1, for the texture position and the depth alike:
  // -1 becomes 0 and 0 becomes 0.5. The projection is orthographic, so w stays 1 and the shader
  // does not divide.
  const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * sun;
  glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(toTexture));
  // The shader uses this as a unit vector in its dot products. A zero direction cannot be
  // normalised, so the scene has to give a real one.
  const glm::vec3 towards = glm::normalize(scene.sun.towards);
  glUniform3fv(u.sunTowards, 1, glm::value_ptr(towards));
  const glm::vec3 sunColor = scene.sun.color * scene.sun.intensity;
  glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
  glUniform3fv(u.ambientSky, 1, glm::value_ptr(scene.sun.ambientSky));
  glUniform3fv(u.ambientGround, 1, glm::value_ptr(scene.sun.ambientGround));
  glUniform3fv(u.camera, 1, glm::value_ptr(scene.camera.position));
  const glm::vec3 forward = glm::normalize(scene.camera.forward());
  glUniform3fv(u.forward, 1, glm::value_ptr(forward));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(scene.skyHorizon));
  glUniform1f(u.far, farPlane);
  glUniform1f(u.shadowTexel, shadows ? 1.0f / static_cast<float>(quality.shadowMapSize) : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  // The sampler must name a depth texture with comparison even when unused.
  if (!m.shadowTexture) m.ensureShadowMap(16);
  // Making the small shadow map leaves its framebuffer bound, so the view is bound again before
  // drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, m.view.framebuffer);
  glBindTexture(GL_TEXTURE_2D, m.shadowTexture);
  glUniform1i(u.shadowMap, 0);

  // The lights nearest the camera in view, as many as the quality allows;
  // those the fog hides whole are left out.
  std::vector<const PointLight*> lights;
  for (const PointLight& light : scene.lights) {
    // The shaders divide by the range, so a light with none has to be dropped here.
    if (light.intensity <= 0.0f || light.range <= 0.0f) continue;
    if (!frustum.touchesSphere(light.position, light.range)) continue;
    // 0.95 is where the shader's fog becomes full, 0.35 + 0.6 of the far distance.
    if (glm::length(light.position - scene.camera.position) - light.range > farPlane * 0.95f) continue;
    lights.push_back(&light);
  }
  // The order decides twice: which lights survive the cut below, and which come first and are lit
  // per pixel.
  std::sort(lights.begin(), lights.end(), [&](const PointLight* a, const PointLight* b) {
    return glm::length(a->position - eye) < glm::length(b->position - eye);
  });
  const auto allowed = static_cast<std::size_t>(std::clamp(quality.pointLights, 0, kMaxLights));
  if (lights.size() > allowed) lights.resize(allowed);
  std::vector<glm::vec4> place, color;
  for (const PointLight* light : lights) {
    // Packed as the shader reads it: the position in xyz and the range in w.
    place.emplace_back(light->position, light->range);
    color.emplace_back(light->color * light->intensity, 1.0f);
  }
  // Set even when it is zero. The shader loops stop at this count, so values left in the arrays
  // from an earlier call have no effect.
  glUniform1i(u.lightCount, static_cast<GLint>(lights.size()));
  // `place[0]` does not exist for an empty list.
  if (!lights.empty()) {
    glUniform4fv(u.lightPlace, static_cast<GLsizei>(place.size()), glm::value_ptr(place[0]));
    glUniform4fv(u.lightColor, static_cast<GLsizei>(color.size()), glm::value_ptr(color[0]));
  }
  m.order.clear();
  for (std::size_t b = 0; b < m.batches.size(); ++b) {
    // Batches with shadow copies alone have nothing to draw in this pass.
    if (!m.batches[b].main.empty()) m.order.push_back(b);
  }
  std::sort(m.order.begin(), m.order.end(),
            [&](std::size_t a, std::size_t b) { return m.batches[a].nearest < m.batches[b].nearest; });
  for (std::size_t b : m.order) {
    const Batch& batch = m.batches[b];
    glUniform4fv(u.baseColor, 1, glm::value_ptr(batch.mesh->baseColor));
    glUniform3fv(u.meshEmissive, 1, glm::value_ptr(batch.mesh->emissive));
    m.bindInstances(*batch.mesh, mainFirst[b]);
    m.draw(batch.mesh->count, static_cast<GLsizei>(batch.main.size()));
  }

  if (options.sky) {
    // The sky lies at depth 1, the value the depth buffer is cleared to. `GL_LESS` would reject it
    // everywhere; with equality allowed it fills the pixels nothing else has touched.
    glDepthFunc(GL_LEQUAL);
    glUseProgram(m.skyProgram);
    // The sky shader takes the screen's corners back into the world with this, to get the view
    // rays.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(m.sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(m.sky.zenith, 1, glm::value_ptr(scene.skyZenith));
    glUniform3fv(m.sky.horizon, 1, glm::value_ptr(scene.skyHorizon));
    const glm::vec3 towards = glm::normalize(scene.sun.towards);
    glUniform3fv(m.sky.sunTowards, 1, glm::value_ptr(towards));
    glUniform3fv(m.sky.sunColor, 1, glm::value_ptr(scene.sun.color));
    glBindVertexArray(m.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m.drawCalls;
    glDepthFunc(GL_LESS);
  }

  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  // The calls of this run alone, with the shadow pass and the sky counted.
  stats.drawCalls = static_cast<int>(m.drawCalls - callsBefore);
  return stats;
}

// Copies the view to the target, scaled when the sizes differ, and blends the overlay on top. Does
// nothing before the first `beginView` or for an empty target.
void SceneRenderer::compose(Target target, glm::ivec2 targetSize, const std::uint8_t* overlay,
                            glm::ivec2 overlaySize) {
  Impl& m = *impl_;
  if (targetSize.x <= 0 || targetSize.y <= 0 || !m.view.framebuffer) return;
  // Framebuffer 0 is the context's own, used unless the target is the picture.
  GLuint destination = 0;
  if (target == Target::Picture) {
    m.picture.ensure(targetSize, 1, false);
    destination = m.picture.framebuffer;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  if (m.view.size == targetSize) {
    // At full size a blit copies (and resolves) the view as it is.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.view.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, 0, 0, targetSize.x, targetSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    GLuint source = m.view.colorTexture;
    // A multisampled blit cannot change the size, so the view is first resolved at its own size
    // and then scaled by the shader.
    if (m.view.samples > 1) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, m.view.framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolved.framebuffer);
      glBlitFramebuffer(0, 0, m.view.size.x, m.view.size.y, 0, 0, m.view.size.x, m.view.size.y,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      source = m.resolved.colorTexture;
    }
    // Scaled up with filtering.
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, targetSize.x, targetSize.y);
    glUseProgram(m.copyProgram);
    glBindVertexArray(m.emptyVao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(m.copyPicture, 0);
    glUniform1i(m.copyFlip, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m.drawCalls;
  }
  // The blit path binds its framebuffers but sets no viewport or program, so the state for the
  // overlay is set here for both paths.
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
  glViewport(0, 0, targetSize.x, targetSize.y);
  glUseProgram(m.copyProgram);
  glBindVertexArray(m.emptyVao);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(m.copyPicture, 0);
  // With a null or empty overlay the scene is left as it is.
  if (overlay && overlaySize.x > 0 && overlaySize.y > 0) {
    if (!m.overlayTexture) {
      glGenTextures(1, &m.overlayTexture);
      glBindTexture(GL_TEXTURE_2D, m.overlayTexture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, m.overlayTexture);
    // Tells GL that the overlay's rows follow one another without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage is made only when the size changes; otherwise the pixels are replaced in place.
    // The stored size starts at zero, so the first overlay takes this branch.
    if (overlaySize != m.overlaySize) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, overlaySize.x, overlaySize.y, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, overlay);
      m.overlaySize = overlaySize;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, overlaySize.x, overlaySize.y, GL_RGBA,
                      GL_UNSIGNED_BYTE, overlay);
    }
    glEnable(GL_BLEND);
    // Expects colours already multiplied by their alpha. Half-transparent white is stored as 128
    // in all four channels and adds 128 to about half of what lies beneath; plain colours would
    // come out too bright.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The overlay's first row is its top one, opposite to GL's order.
    glUniform1i(m.copyFlip, 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m.drawCalls;
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

// Gives what `compose` last made for `Target::Picture`, top row first, or an empty vector when it
// has made none.
std::vector<std::uint8_t> SceneRenderer::readPicture() const {
  return readRows(impl_->picture.framebuffer, impl_->picture.size);
}

std::vector<std::uint8_t> SceneRenderer::readView() const {
  const Impl& m = *impl_;
  // `glReadPixels` cannot read a multisampled framebuffer, so the samples are first resolved into
  // the one-sample target that `beginView` made.
  if (m.view.samples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.view.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolved.framebuffer);
    glBlitFramebuffer(0, 0, m.view.size.x, m.view.size.y, 0, 0, m.view.size.x, m.view.size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return readRows(m.resolved.framebuffer, m.resolved.size);
  }
  return readRows(m.view.framebuffer, m.view.size);
}

// Zero by zero until the first `beginView`.
glm::ivec2 SceneRenderer::viewSize() const {
  return impl_->view.size;
}

// The number in use, which can be lower than the quality asked for.
int SceneRenderer::viewSamples() const {
  return impl_->view.samples;
}

// Counts from the renderer's creation, with the calls made by `compose` included; blits are not
// counted.
std::uint64_t SceneRenderer::totalDrawCalls() const {
  return impl_->drawCalls;
}

// Waits until the GPU has carried out all commands given so far, so that a time taken afterwards
// includes the drawing.
void SceneRenderer::finish() {
  glFinish();
}

}  // namespace tervanel::view3d
