#include "units/ActionController.h"

#include "units/Monster.h"

bool ActionController::CanHit() const {
    return sceneObject().ActiveInHierarchy() && monster && monster->TargetOK();
}
