// Makes the editor's steps by tag. Each tag names one step class.
#pragma once

#include "editor/steps/PDEditorStep.h"

class PDEditorStepFactory final {
public:
    PDEditorStepFactory() = delete;
    // The step for a tag of the step machine, tagged; null for an unknown tag.
    static PDEditorStepRef stepWithTag(int tag);
};
