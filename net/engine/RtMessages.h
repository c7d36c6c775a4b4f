#pragma once

#include <cstdint>

#include "net/engine/RtMsgHeader.h"

// The engine's message operations by type. A post operation encodes the
// message that the descriptor's record holds into the send buffer (header
// with the record's sequence number and the net time, fields, zero filler,
// size and checksum), records it for recovery and writes it to the socket;
// an encoder does the same into a caller's buffer of 256 bytes without
// writing; a decoder fills the descriptor's record from a body. Decoders
// check the descriptor's length (the received size byte) against the body
// bytes received and every count against the record, and drop a malformed
// message with a log line (-1).

// By the descriptor's type: 1 done, -1 failed (or a type without a record).
int32_t msg_Post(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_Send(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_Recv(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
// The server beacon reply's body (type 44) into the record sRtServerInfo.
int32_t msg_RecvServerBeacon(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
// The name of a type in the log ("OBJ CREATE"); "UNKNOWN" for others.
const char* msg_TypeName(uint8_t type);

int32_t msg_PostMachineType(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendMachineType(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostPing(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendPing(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostNetTime(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendNetTime(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostRetransmit(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendRetransmit(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostOpenChannel(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendOpenChannel(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostCloseChannel(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendCloseChannel(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostFilterData(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendFilterData(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostObjectCreate(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendObjectCreate(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostObjectDelete(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendObjectDelete(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostObjectControl(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendObjectControl(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostTxRequest(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendTxRequest(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostRealUpdate(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendRealUpdate(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostDataUpdate(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendDataUpdate(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostObjIdList(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendObjIdList(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);
int32_t msg_PostLookForServers(int32_t socketId, sRtMsgDesc& desc);
int32_t msg_SendLookForServers(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size);

int32_t msg_RecvMachineType(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvNetOffset(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvRetransmit(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvVerification(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvObjectCreate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvObjectDelete(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvObjectControl(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvObjectType(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvUniqueId(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvName(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvNameResult(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvRealUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvEventUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvDataUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvTextWrite(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvObjIdList(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvStreamingDataUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvFoundMaster(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvFwdMaster(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvSendMasterResult(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
int32_t msg_RecvBandwidthValue(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes);
