#pragma once
// The native side of the host's billing class: the Java VM it attaches its calling threads to.
// The library's load hook hands the VM over before any other bridge operation.
#include <jni.h>

void InAppBillingSetJavaVM(JavaVM* vm);
// The VM handed over, or null before the load hook ran.
JavaVM* InAppBillingGetJavaVM();
