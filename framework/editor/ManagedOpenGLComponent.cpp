#include "ManagedOpenGLComponent.h"

#include "ManagedOpenGLRenderer.h"

ManagedOpenGLComponent::~ManagedOpenGLComponent()
{
    if (renderer != nullptr)
        renderer->removeComponent (this);
}

void ManagedOpenGLComponent::setRenderer (ManagedOpenGLRenderer* newRenderer)
{
    renderer = newRenderer;
    if (renderer != nullptr)
        renderer->addComponent (this);
}
