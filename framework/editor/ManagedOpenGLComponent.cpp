#include "ManagedOpenGLComponent.h"

#include "ManagedOpenGLRenderer.h"

ManagedOpenGLComponent::~ManagedOpenGLComponent()
{
    leaveRenderer();
}

void ManagedOpenGLComponent::leaveRenderer()
{
    if (renderer != nullptr)
        renderer->removeComponent (this);
    renderer = nullptr;
}

void ManagedOpenGLComponent::setRenderer (ManagedOpenGLRenderer* newRenderer)
{
    // Leave the old draw list first: a display that forgot its renderer while still
    // listed would be drawn after it is gone.
    leaveRenderer();
    renderer = newRenderer;
    if (renderer != nullptr)
        renderer->addComponent (this);
}
