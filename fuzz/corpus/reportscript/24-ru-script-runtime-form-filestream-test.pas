var
f: TForm;
b: TButton;
fs: TFileStream;
od: TOpenDialog;
str: string;                                   
procedure ButtonClick(Sender: TButton);
begin
//ShowMessage(Sender.Name);
od := TOpenDialog.Create(nil);  
if od.Execute then
  ShowMessage( od.FileName);

fs := TFileStream.Create(od.FileName, fmOpenRead);
fs.Read(str, 1);
ShowMessage(str);    
fs.Free;  
              
f.ModalResult := mrOk;
end;

procedure ButtonMouseMove(Sender: TButton);
begin
b.Caption := 'moved over';
end;
begin
f := TForm.Create(nil);
f.Caption := 'Test it!';
f.BorderStyle := bsDialog;
f.Position := poScreenCenter;
b := TButton.Create(f);
b.Name := 'Button1';
b.Parent := f;
b.SetBounds(10, 10, 75, 25);
b.Caption := 'Test';
b.OnClick := @ButtonClick; { same as b.OnClick := 'ButtonClick' }
b.OnMouseMove := @ButtonMouseMove;
f.ShowModal;
f.Free;
end.