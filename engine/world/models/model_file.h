#pragma once
// Decoding a model from the bytes of a glTF binary file, for callers that
// hold the bytes already (tests, the fuzzer, the content check).

#include <optional>
#include <span>
#include <string>

#include "engine/world/models/model_data.h"

namespace tervanel::models {

// `origin` names the file in errors; `name` becomes ModelData::name.
std::optional<ModelData> decodeModel(const std::string& origin, std::string name,
                                     std::span<const unsigned char> bytes, std::string& error);

}  // namespace tervanel::models
