#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// One request to the gateway and, once answered, its reply. The controller creates it, the
// connector carries it, and the controller's request ledger frees it.
class TorvixRequest
{
public:
    TorvixRequest() = default;
    // Clears the twin's link to this request.
    ~TorvixRequest();
    TorvixRequest(const TorvixRequest &) = delete;
    TorvixRequest &operator=(const TorvixRequest &) = delete;

    QString postcom;
    int postver = 0;
    int postsubver = -1; // from 1 on the version line reads postver "-" postsubver
    QStringList postbody;
    QDateTime onTime;
    // The target of the result; it is not owned, and clears itself when the target goes.
    QPointer<QObject> sender;
    int toDo = 0;
    bool doReturn = false;
    int nid = 0;
    QString snid;
    int tag = 0;
    bool simuPlayback = false;
    int ErrorNr = 0;
    int statusCode = 0;
    int contentType = 0; // 1 when the reply came over the persistent connection
    QString requestResultString;
    QByteArray requestData;
    std::vector<std::unique_ptr<TorvixRequest>> subrequests;
    TorvixRequest *relatedRequest = nullptr; // the twin on the other route, not owned
    int relatedStatusCode = 0;
    // The twin's answer was taken: this one's answer is dropped and its failure is silent.
    bool answeredByTwin = false;
    // The connector will report this request's failure once more (a single request whose
    // gateway certificate was rejected): it is not freed before that report.
    bool reportFollows = false;
    // Hands the answer to the one who asked, for a request whose answer goes to its asker
    // alone; it guards the asker's lifetime itself. Empty: the kind decides where it goes.
    std::function<void(const TorvixRequest &reply)> answered;
};

// Receives the values of a batched status request on behalf of an editor.
class TSetValueListener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Once per value delivered to a member request that names this listener.
    std::function<void(const QString &id, const QString &eis, const QString &value, int tag)>
        setValue;
    // Once after the whole batched reply was delivered.
    std::function<void()> allSet;
};
