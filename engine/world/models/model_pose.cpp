// Poses of a model: each clip's keys sampled at its time, the samples
// blended by their weights, the nodes' local transforms chained to model space.

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/world/models/model_data.h"

namespace tervanel::models {

const Clip* ModelData::findClip(std::string_view clipName) const {
  for (const Clip& clip : clips) {
    if (clip.name == clipName) return &clip;
  }
  return nullptr;
}

namespace {

struct Local {
  glm::vec3 translation;
  glm::quat rotation;
  glm::vec3 scale;
};

glm::quat asQuat(const glm::vec4& v) {
  return glm::quat(v.w, v.x, v.y, v.z);
}

// The channel's value at `time`, held at its first and last keys.
glm::vec4 sample(const Channel& channel, float time) {
  const std::vector<float>& times = channel.times;
  if (time <= times.front()) return channel.values.front();
  if (time >= times.back()) return channel.values.back();
  const auto upper = std::upper_bound(times.begin(), times.end(), time);
  const auto k = static_cast<std::size_t>(upper - times.begin());
  const float t = (time - times[k - 1]) / (times[k] - times[k - 1]);
  const glm::vec4& a = channel.values[k - 1];
  const glm::vec4& b = channel.values[k];
  if (channel.path != ChannelPath::Rotation) return glm::mix(a, b, t);
  const glm::quat q = glm::slerp(asQuat(a), asQuat(b), t);
  return glm::vec4(q.x, q.y, q.z, q.w);
}

}  // namespace

std::vector<glm::mat4> poseNodes(const ModelData& model, std::span<const ClipSample> samples) {
  std::vector<glm::mat4> matrices;
  poseNodesInto(model, samples, matrices);
  return matrices;
}

void poseNodesInto(const ModelData& model, std::span<const ClipSample> samples, std::vector<glm::mat4>& matrices) {
  const std::size_t count = model.nodes.size();
  // The working lists stay between calls, so that posing allocates nothing
  // once they have grown.
  thread_local std::vector<Local> locals, blend, one;
  thread_local std::vector<float> seen;
  locals.resize(count);
  for (std::size_t n = 0; n < count; ++n) {
    locals[n] = {model.nodes[n].translation, model.nodes[n].rotation, model.nodes[n].scale};
  }
  float total = 0.0f;
  for (const ClipSample& s : samples) {
    if (s.clip && s.weight > 0.0f) total += s.weight;
  }
  if (total > 0.0f) {
    // Each property is the weighted mean over the samples, a sample whose
    // clip leaves it alone counting with the rest value. Rotations are
    // blended by slerping towards each sample in turn by its share so far.
    blend.resize(count);
    seen.assign(count, 0.0f);
    one.resize(count);
    for (const ClipSample& s : samples) {
      if (!s.clip || !(s.weight > 0.0f)) continue;
      one = locals;
      for (const Channel& channel : s.clip->channels) {
        if (channel.node < 0 || static_cast<std::size_t>(channel.node) >= count ||
            channel.times.empty() || channel.values.size() != channel.times.size()) {
          continue;
        }
        const glm::vec4 value = sample(channel, s.time);
        Local& local = one[static_cast<std::size_t>(channel.node)];
        switch (channel.path) {
          case ChannelPath::Translation:
            local.translation = glm::vec3(value);
            break;
          case ChannelPath::Rotation:
            local.rotation = asQuat(value);
            break;
          case ChannelPath::Scale:
            local.scale = glm::vec3(value);
            break;
        }
      }
      const float w = s.weight / total;
      for (std::size_t n = 0; n < count; ++n) {
        if (seen[n] == 0.0f) {
          blend[n] = one[n];
          blend[n].translation *= w;
          blend[n].scale *= w;
        } else {
          blend[n].translation += one[n].translation * w;
          blend[n].scale += one[n].scale * w;
          blend[n].rotation = glm::slerp(blend[n].rotation, one[n].rotation, w / (seen[n] + w));
        }
        seen[n] += w;
      }
    }
    for (std::size_t n = 0; n < count; ++n) {
      locals[n] = blend[n];
      locals[n].rotation = glm::normalize(locals[n].rotation);
    }
  }
  matrices.resize(count);
  for (std::size_t n = 0; n < count; ++n) {
    const Local& l = locals[n];
    // Translation, rotation and scale in one matrix, built by its columns.
    glm::mat4 local = glm::mat4_cast(l.rotation);
    local[0] *= l.scale.x;
    local[1] *= l.scale.y;
    local[2] *= l.scale.z;
    local[3] = glm::vec4(l.translation, 1.0f);
    const int parent = model.nodes[n].parent;
    matrices[n] = parent >= 0 && static_cast<std::size_t>(parent) < n
                      ? matrices[static_cast<std::size_t>(parent)] * local
                      : local;
  }
}

}  // namespace tervanel::models
