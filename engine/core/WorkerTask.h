#pragma once
// A job for the background worker. Whoever owns the task when it is done with deletes it: the
// queue while it is pending, the worker while it runs, the finished list afterwards, and the
// client once it took the task out of the finished list.
class WorkerTask {
public:
    virtual ~WorkerTask() = default;
    virtual void Run() = 0;
};
