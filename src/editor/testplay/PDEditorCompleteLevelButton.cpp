/*
 * Answers any hint count with the same localised text.
 */
#include "editor/testplay/PDEditorCompleteLevelButton.h"

#include "frame/text/LocalizationHelper.h"

void PDEditorCompleteLevelButton::setHintsNumber(unsigned /*n*/)
{
    setText(LocalizationHelper::localizeString(kLabelKey));
}
