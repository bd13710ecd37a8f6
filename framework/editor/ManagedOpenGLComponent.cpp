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
    renderer = newRenderer;
    if (renderer != nullptr)
        renderer->addComponent (this);
}
