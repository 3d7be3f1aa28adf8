#pragma once
// The mission map: while a level's map panel ("MissionMap" on it) is shown,
// the window draws the whole level from above inside the panel, below its
// title, with a ring round the hero and a gold mark where the current mission
// leads (the component's "hasGoal" and "goal", read by name).

namespace tervanel {

class PaintTarget;
class Runtime;
struct InterfaceScale;

// Whether a map was drawn.
bool paintMissionMap(const Runtime& runtime, PaintTarget& target, const InterfaceScale& scale);

}  // namespace tervanel
