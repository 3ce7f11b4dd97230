procedure fMainOnActivate(Sender: TfrxComponent);
begin
  dtBegin.Date := EncodeDate(YearOf(now),MonthOf(now),1);
  dtEnd.Date := EncodeDate(YearOf(now),MonthOf(now),DaysInMonth(YearOf(now),MonthOf(now)));
end;
  
procedure btSubOnClick(Sender: TfrxComponent);
var
  D, M, Y: word;
  LastDay: boolean;
begin
  DecodeDate(dtBegin.Date,Y,M,D);
  LastDay := (D=DaysInMonth(Y,M));
  M := M - 1;
  if M = 0 then
  begin
    Y := Y - 1;
    M := 12;
  end;
  if LastDay then
    D := DaysInMonth(Y,M)
  else
  if D>DaysInMonth(Y,M) then
    D := DaysInMonth(Y,M);
  dtBegin.Date := EncodeDate(Y,M,D);

  DecodeDate(dtEnd.Date,Y,M,D);
  LastDay := (D=DaysInMonth(Y,M));
  M := M - 1;
  if M = 0 then
  begin
    Y := Y - 1;
    M := 12;
  end;
  if LastDay then
    D := DaysInMonth(Y,M)
  else
  if D>DaysInMonth(Y,M) then
    D := DaysInMonth(Y,M);
  dtEnd.Date := EncodeDate(Y,M,D);
end;

procedure btAddOnClick(Sender: TfrxComponent);
var
  D, M, Y: word;
  LastDay: boolean;
begin
  DecodeDate(dtBegin.Date,Y,M,D);
  LastDay := (D=DaysInMonth(Y,M));
  M := M + 1;
  if M = 13 then
  begin
    Y := Y + 1;
    M := 1;
  end;
  if LastDay then
    D := DaysInMonth(Y,M)
  else
  if D>DaysInMonth(Y,M) then
    D := DaysInMonth(Y,M);
  dtBegin.Date := EncodeDate(Y,M,D);

  DecodeDate(dtEnd.Date,Y,M,D);
  LastDay := (D=DaysInMonth(Y,M));
  M := M + 1;
  if M = 13 then
  begin
    Y := Y + 1;
    M := 1;
  end;
  if LastDay then
    D := DaysInMonth(Y,M)
  else
  if D>DaysInMonth(Y,M) then
    D := DaysInMonth(Y,M);
  dtEnd.Date := EncodeDate(Y,M,D);
end;  

  
procedure Button1OnClick(Sender: TfrxComponent);
begin

         
       dsData.Close;
       dsData.parambyname('lpu_id').Value := StrToInt(VarIdLPU);           
       dsData.ParamByName('dtStart').Value    := DateToStr(dtBegin.Date);            
       dsData.ParamByName('dtStop').Value     := DateToStr(dtEnd.Date);
       dsData.Open;
     
    

       Button1.ModalResult := mrOk;                                                                                
       fMain.modalresult   := mrOk;   
  
         
end;

begin

end.