/*
 * Creates one JVM on first use and talks to a Java recorder class through static JNI calls. The
 * other methods reach the VM through Env, which triggers the creation, so tests need no setup
 * call. A recorder method that is missing or throws aborts the process, while Class and
 * CallStaticVoid report failure to their caller. The stored environment belongs to the creating
 * thread, so these calls must be made on that thread.
 */
#include "tests/support/jvm/JvmHarness.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
JavaVM* vm = nullptr;
JNIEnv* mainEnv = nullptr;

void Create() {
    // The option keeps a pointer into this string, so it must outlive the JNI_CreateJavaVM call.
    static std::string classpath = std::string("-Djava.class.path=") + TARNWICK_JVM_CLASSPATH;
    JavaVMOption options[2];
    options[0].optionString = classpath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An unrecognised option makes the creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&mainEnv), &args) != JNI_OK) {
        std::fprintf(stderr, "JvmHarness: JNI_CreateJavaVM failed\n");
        std::abort();
    }
}

jclass Recorder() {
    // Looked up once and kept; Class returns a global reference, so it stays valid between calls.
    static jclass cls = JvmHarness::Class("tarnwick/host/HostCalls");
    return cls;
}

jmethodID Method(const char* name, const char* signature) {
    JNIEnv* env = JvmHarness::Env();
    jmethodID id = env->GetStaticMethodID(Recorder(), name, signature);
    if (!id) {
        // A failed lookup leaves a Java exception pending, which is cleared before the process
        // reports and aborts.
        env->ExceptionClear();
        std::fprintf(stderr, "JvmHarness: HostCalls.%s%s missing\n", name, signature);
        std::abort();
    }
    return id;
}

// The recorder never throws; an exception here is a broken harness.
void Check(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        std::abort();
    }
}

// Takes over the local reference: text is deleted here and must not be used by the caller
// afterwards. A null text gives the fallback.
std::string Copy(JNIEnv* env, jstring text, const char* fallback) {
    if (!text) return fallback;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return out;
}

// A text the recorder keeps of one call (method(name, index)), "<none>" when it has none.
std::string RecordedText(const char* method, const char* name, int index) {
    JNIEnv* env = JvmHarness::Env();
    jstring key = env->NewStringUTF(name);
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(
        Recorder(), Method(method, "(Ljava/lang/String;I)Ljava/lang/String;"), key, index));
    Check(env);
    env->DeleteLocalRef(key);
    return Copy(env, text, "<none>");
}

// Serves the setters of all four value types. JNI picks the jvalue member by the signature, so the
// two must agree: "I" reads i, "F" reads f, "Z" reads z and an object type reads l.
void SetAnswer(const char* method, const char* signature, const char* name, jvalue value) {
    JNIEnv* env = JvmHarness::Env();
    jstring key = env->NewStringUTF(name);
    jvalue args[2];
    args[0].l = key;
    args[1] = value;
    env->CallStaticVoidMethodA(Recorder(), Method(method, signature), args);
    Check(env);
    env->DeleteLocalRef(key);
}
} // namespace

JavaVM* JvmHarness::Vm() {
    static std::once_flag once;
    // Threads that arrive during the first call wait until Create ends. Create aborts on failure,
    // so vm is set once this returns.
    std::call_once(once, Create);
    return vm;
}

JNIEnv* JvmHarness::Env() {
    Vm();
    return mainEnv;
}

bool JvmHarness::CallStaticVoid(jclass cls, const char* method) {
    JNIEnv* env = Env();
    // A null class skips the lookup and leaves id null, which returns false below without calling
    // anything.
    jmethodID id = cls ? env->GetStaticMethodID(cls, method, "()V") : nullptr;
    if (id) env->CallStaticVoidMethod(cls, id);
    if (env->ExceptionCheck() || !id) {
        env->ExceptionClear();
        return false;
    }
    return true;
}

jclass JvmHarness::Class(const char* name) {
    JNIEnv* env = Env();
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    // The local reference from FindClass would not outlive the native frame. The global one does,
    // and it stays until its holder deletes it.
    jclass global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

void JvmHarness::ResetCalls() {
    JNIEnv* env = Env();
    env->CallStaticVoidMethod(Recorder(), Method("reset", "()V"));
    Check(env);
}

int JvmHarness::CallCount(const char* name) {
    JNIEnv* env = Env();
    jstring key = env->NewStringUTF(name);
    int n = env->CallStaticIntMethod(Recorder(), Method("count", "(Ljava/lang/String;)I"), key);
    Check(env);
    env->DeleteLocalRef(key);
    return n;
}

std::string JvmHarness::CallArgs(const char* name, int index) {
    return RecordedText("args", name, index);
}

std::string JvmHarness::CallThread(const char* name, int index) {
    return RecordedText("thread", name, index);
}

void JvmHarness::SetText(const char* name, const char* value) {
    JNIEnv* env = Env();
    jvalue v;
    // A null value is handed on as a Java null. SetAnswer frees only the key it made, so the
    // text's reference is released here.
    v.l = value ? env->NewStringUTF(value) : nullptr;
    SetAnswer("setText", "(Ljava/lang/String;Ljava/lang/String;)V", name, v);
    if (v.l) env->DeleteLocalRef(v.l);
}

void JvmHarness::SetInt(const char* name, int value) {
    jvalue v;
    v.i = value;
    SetAnswer("setInt", "(Ljava/lang/String;I)V", name, v);
}

void JvmHarness::SetFloat(const char* name, float value) {
    jvalue v;
    v.f = value;
    SetAnswer("setFloat", "(Ljava/lang/String;F)V", name, v);
}

void JvmHarness::SetBoolean(const char* name, bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    SetAnswer("setBoolean", "(Ljava/lang/String;Z)V", name, v);
}
