#include "scene/models/ModelInstance.h"

#include "scene/models/ModelData.h"

ModelInstance::~ModelInstance() {
    if (model) model->RemoveInstance(this);
}
