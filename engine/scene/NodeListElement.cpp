#include "engine/scene/NodeListElement.h"

#include "engine/scene/CSceneNode.h"

NodeListElement::NodeListElement() = default;

NodeListElement::~NodeListElement() {
    // Unlink the tail one element at a time, so a long list is freed without
    // one nested destructor call per element.
    std::unique_ptr<NodeListElement> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}
